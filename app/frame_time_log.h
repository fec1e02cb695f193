#pragma once
#include <filesystem>
#include <vector>

namespace rr {

// Wall-clock time of every frame, summed up as a player or tester reports a frame rate:
// the mean, the 1 % low (the rate of the slowest 1 % of frames), the worst frame and
// the slowest whole second (frames shown in each second of wall time since the first).
// Beside it the CPU time the whole process (the driver's threads too) spent per frame in
// each second: on a shared machine other programs take wall time from a run, but hardly
// change what its frames cost.
class FrameTimeLog {
 public:
  struct Summary {
    int frames = 0;
    double meanFps = 0, lowFps = 0, worstMs = 0;
    int slowestSecondFps = 0;
    std::vector<int> framesPerSecond;  // whole seconds only; the last partial one is left out
    std::vector<double> cpuMsPerFrameBySecond;  // the same seconds
    double costliestSecondCpuMs = 0;            // the highest of them
  };

  void Record(double seconds, double cpuSeconds = 0) {
    frames_.push_back(seconds);
    cpu_.push_back(cpuSeconds);
  }
  Summary Summarise() const;
  // Writes "key value" lines; firstFrameMs is the time from process start to the first
  // frame shown, firstFrameAt the monotonic clock's reading then (seconds), so a program
  // that started this one can count from its own clock. False (with a log line) when the
  // file cannot be written.
  bool Write(const std::filesystem::path& file, double firstFrameMs, double firstFrameAt) const;

 private:
  std::vector<double> frames_, cpu_;
};

}  // namespace rr
