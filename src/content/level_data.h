#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector3.h"

namespace rr {

// One level as the designers write it in assets/levels/level_NN.json. Positions are
// world metres; yaw is the heading in degrees (0 = +z, 90 = +x).
struct LevelData {
  struct Ring {
    engine::Vector3 position;
    float yaw = 0.0f;
    float size = 6.0f;  // inner diameter
  };
  struct Box {  // hazards, obstacles, water areas, ramps
    engine::Vector3 position;
    engine::Vector3 size{1, 1, 1};
    float yaw = 0.0f;
    float pitch = 0.0f;    // ramps: rise angle
    std::string tag;       // obstacles: the tag (contains "Obstacle")
    bool trigger = false;  // obstacles: a trigger (tag must equal "Obstacle")
    std::string kind;  // hazards: "spikes", "fire"; obstacles: "rock", "log", "crate", "barrier"
  };
  struct Pad {
    engine::Vector3 position;
    float yaw = 0.0f;
  };
  struct Prop {
    std::string kind;  // "tree", "pine", "rock", "bush", "ice", "log", "flag"
    engine::Vector3 position;
    float scale = 1.0f;
    float yaw = 0.0f;
  };

  int number = 0;
  std::string file;
  int time = 60;
  int reward = 100;
  engine::Vector3 startPosition;
  float startYaw = 0.0f;
  std::vector<Ring> rings;
  std::vector<engine::Vector3> coins;
  std::vector<Box> hazards;
  std::vector<Box> obstacles;
  std::vector<Pad> boosters;
  std::vector<Box> water;
  std::vector<Box> ramps;
  std::vector<Prop> props;
};

// assets/levels/level_NN.json under the assets folder.
std::filesystem::path LevelFilePath(int level);

// Parses and checks a level file: its fields, at least one ring, positions within
// reach of the valley, sizes and counts within the limits of assets/levels/README.md.
// Only a regular file is read. On failure returns nullopt and error names the file and
// the field ("level_03.json: rings[2].position: expected 3 numbers").
std::optional<LevelData> LoadLevelData(const std::filesystem::path& file, std::string& error);
std::optional<LevelData> LoadLevel(int level, std::string& error);
// What is needed of a level that is not being built: its number, time, reward and start,
// checked as LoadLevel checks them. The lists stay empty, and the file is parsed only as
// far as those four fields.
std::optional<LevelData> LoadLevelSummary(int level, std::string& error);

// Replaces the rings of a level file by rings at `points` (at least one), each facing
// the next one; everything else in the file is kept.
bool WriteLevelRings(const std::filesystem::path& file, const std::vector<engine::Vector3>& points,
                     float size, std::string& error);

}  // namespace rr
