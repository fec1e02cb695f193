#pragma once
#include <filesystem>
#include <vector>

namespace rr {

// Wall-clock time of every frame, summed up as a player or tester reports a frame rate:
// the mean, the 1 % low (the rate of the slowest 1 % of frames) and the worst frame.
class FrameTimeLog {
 public:
  struct Summary {
    int frames = 0;
    double meanFps = 0, lowFps = 0, worstMs = 0;
  };

  void Record(double seconds) { frames_.push_back(seconds); }
  Summary Summarise() const;
  // Writes "key value" lines; firstFrameMs is the time from process start to the first
  // frame shown. False (with a log line) when the file cannot be written.
  bool Write(const std::filesystem::path& file, double firstFrameMs) const;

 private:
  std::vector<double> frames_;
};

}  // namespace rr
