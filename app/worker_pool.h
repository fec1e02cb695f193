#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rr {

// Copies of this program, each given one job at a time: a line on its standard input,
// answered by one line on file descriptor 3. Workers read their next job only once they
// have answered, so the jobs spread over them as they finish. A worker's own output goes
// to a log file of its own. Linux only (it starts /proc/self/exe).
class WorkerPool {
 public:
  struct Options {
    int workers = 1;
    std::vector<std::string> args;  // the workers' command line after the program name
    std::filesystem::path logDir;   // worker-N.log
  };
  // How a job ended: its answer, or empty with `error` set when the worker died on it.
  using Done = std::function<void(size_t job, const std::string& answer, const std::string& error)>;

  // Runs every job and calls `done` on this thread as each ends; a worker that dies is
  // replaced, and a job that has killed two workers is given up on. False when no worker
  // could be started.
  static bool Run(const Options& opt, const std::vector<std::string>& jobs, const Done& done);

  // The last lines a worker wrote to its log, for a message about why it died.
  static std::string LogTail(const std::filesystem::path& log, size_t lines = 6);
};

}  // namespace rr
