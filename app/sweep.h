#pragma once
#include "app/options.h"

namespace rr {

// `--sweep`: every level (or --sweep-levels) on every bike (or --sweep-bikes) at every rate
// of --frame-rates, each ride by the autopilot in a worker process of its own kind
// (`--jobs`, one per core by default); prints a table per rate and, with --report, writes
// the heat maps as one HTML page. Exit code 0 only when every ride completed.
int RunSweep(const Options& opt);

// `--sweep-worker FD`: rides "LEVEL BIKE FPS" lines from standard input, one at a time,
// and answers each with one line on FD; ends at the end of its input.
int RunSweepWorker(const Options& opt);

}  // namespace rr
