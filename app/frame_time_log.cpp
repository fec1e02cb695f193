/*
 * Turns recorded frame times into rates and writes them as a text report. Write calls Summarise
 * first, so a report covers the frames recorded up to then. Summarise sorts a copy, because its
 * pass over the seconds needs the frames in recorded order.
 */
#include "app/frame_time_log.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

#include "engine/core/log.h"

namespace rr {

FrameTimeLog::Summary FrameTimeLog::Summarise() const {
  Summary s;
  s.frames = static_cast<int>(frames_.size());
  if (frames_.empty()) return s;
  double total = std::accumulate(frames_.begin(), frames_.end(), 0.0);
  s.meanFps = total > 0 ? frames_.size() / total : 0;
  std::vector<double> slowest(frames_);
  // One frame in a hundred, rounded down but at least one: 250 frames give 2, 50 give 1.
  size_t n = std::max<size_t>(1, slowest.size() / 100);
  std::partial_sort(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(n),
                    slowest.end(), std::greater<>());
  double slow =
      std::accumulate(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
  // Frames over their summed time, not a mean of rates: 0.05 s and 0.03 s give 2 / 0.08 = 25 fps.
  s.lowFps = slow > 0 ? n / slow : 0;
  s.worstMs = slowest.front() * 1000.0;
  double clock = 0, cpu = 0;
  int inSecond = 0;
  for (size_t i = 0; i < frames_.size(); ++i) {
    clock += frames_[i];
    // A frame longer than a second leaves the seconds it covered with nothing shown.
    while (clock >= 1.0) {
      s.framesPerSecond.push_back(inSecond);
      s.cpuMsPerFrameBySecond.push_back(inSecond > 0 ? cpu * 1000.0 / inSecond : 0.0);
      inSecond = 0;
      cpu = 0;
      clock -= 1.0;
    }
    // A frame counts, with all its CPU time, in the second it ends in: a first frame of 2.5 s
    // leaves two zeros and counts in the third.
    ++inSecond;
    cpu += cpu_[i];
  }
  // Without a whole second there is no element to dereference, and both extremes stay 0.
  if (!s.framesPerSecond.empty()) {
    s.slowestSecondFps = *std::min_element(s.framesPerSecond.begin(), s.framesPerSecond.end());
    s.costliestSecondCpuMs =
        *std::max_element(s.cpuMsPerFrameBySecond.begin(), s.cpuMsPerFrameBySecond.end());
  }
  return s;
}

bool FrameTimeLog::Write(const std::filesystem::path& file, double firstFrameMs,
                         double firstFrameAt) const {
  Summary s = Summarise();
  std::FILE* f = std::fopen(file.string().c_str(), "w");
  if (!f) {
    engine::Log::Error("--fps-log: cannot write ", file.string());
    return false;
  }
  std::fprintf(f,
               "frames %d\nfirst_frame_ms %.1f\nfirst_frame_at %.6f\nmean_fps %.1f\nlow_1pct_fps "
               "%.1f\nworst_frame_ms "
               "%.2f\nslowest_second_fps %d\nfps_by_second",
               s.frames, firstFrameMs, firstFrameAt, s.meanFps, s.lowFps, s.worstMs,
               s.slowestSecondFps);
  for (int n : s.framesPerSecond) std::fprintf(f, " %d", n);
  std::fprintf(f, "\ncostliest_second_cpu_ms %.2f\ncpu_ms_by_second", s.costliestSecondCpuMs);
  for (double ms : s.cpuMsPerFrameBySecond) std::fprintf(f, " %.2f", ms);
  std::fprintf(f, "\n");
  // Closing flushes what is still buffered, so a write that fails only here is reported too.
  bool ok = std::fclose(f) == 0;
  if (!ok) engine::Log::Error("--fps-log: cannot write ", file.string());
  return ok;
}

}  // namespace rr
