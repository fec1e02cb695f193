#pragma once
#include <filesystem>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace rr {

// The bike's pose at every physics step of one ride, and its file: a small header
// (magic, version, level, bike, step count) followed by 7 floats a step.
class GhostRecording {
 public:
  struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  static constexpr int kVersion = 1;

  int level = 0;
  int bike = 0;
  std::vector<Pose> poses;

  // Writes a temporary file, flushes it to the disk and renames it into place, so a
  // crash at any moment leaves the old ride or the new one, never half of either.
  bool Save(const std::filesystem::path& file) const;
  // False, with a log line, for a missing, damaged or foreign file; the recording is
  // then left empty.
  bool Load(const std::filesystem::path& file);

  // Where the best ride of a level on a bike lives in the player's data folder.
  static std::filesystem::path FileFor(int level, int bike);
};

}  // namespace rr
