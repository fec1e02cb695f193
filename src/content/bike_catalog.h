#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace rr {

// One bike as assets/bikes.json describes it: what the garage shows and what it rides like.
struct BikeInfo {
  std::string name;
  int price = 0;
  float speedBar = 0.0f, brakingBar = 0.0f, handlingBar = 0.0f;  // 0..1
  engine::Color body{0.8f, 0.1f, 0.1f, 1.0f};
  engine::Color accent{0.1f, 0.1f, 0.1f, 1.0f};
  float mass = 1000.0f;
  // BikeSetting values
  float bikePower = 120.0f;
  float shiftPower = 150.0f;
  float brakePower = 8000.0f;
  float springs = 35000.0f;
  float dampers = 4000.0f;
  float maxSteerAngle = 30.0f;
  float maxTurn = 1.5f;
  float stiffness = 1.0f;
  float LimitForwardSpeed = 220.0f;
  float shiftUpRPM = 4000.0f;
  float shiftDownRPM = 1500.0f;
  std::vector<float> gears{-10.0f, 9.0f, 6.0f, 4.5f, 3.0f, 2.5f};
  // Where the weight sits, local to the bike: ahead of the rear wheel by this much, the
  // front wheel carries enough of it to steer with.
  engine::Vector3 centreOfMass{0.0f, -0.6f, 0.0f};
};

struct BikeCatalog {
  std::vector<BikeInfo> bikes;

  // assets/bikes.json; errors name the file and the field ("bikes.json: bikes[3].price: ...").
  static std::optional<BikeCatalog> Load(const std::filesystem::path& file, std::string& error);
  static std::filesystem::path DefaultPath();
  // The shipped catalogue, loaded once; empty (with the error logged) when it is broken.
  static const BikeCatalog& Get();
};

}  // namespace rr
