#pragma once
#include <optional>

#include "engine/math/vector3.h"
#include "src/scenes/bike_model.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace rr {

class BikeControl;

// How the test track builds its bike; tests change these before loading "track".
struct TrackSceneOptions {
  bool automaticGear = true;
  bool dust = true;                          // give the bike its dust template
  engine::Vector3 start{0.0f, 0.05f, 0.0f};  // bike position, on the flat ground
  float startYaw = 0.0f;
  // The bike of the garage to ride; unset, the one last chosen there.
  std::optional<int> bike;
  // The settings record's own defaults instead of a bike of the garage: what the drive
  // rules are written against.
  bool plainBike = false;
  static TrackSceneOptions& get() {
    static TrackSceneOptions o;
    return o;
  }
};

// The test track: a long flat run ahead of the start along +z, a street, a dusty and a
// water strip side by side at x = 8, 16, 24 (z 0..40), a ramp at x = -10 and a banked
// half circle around (-70, 0, 60).
struct TrackLayout {
  static constexpr float kStreetX = 8.0f;
  static constexpr float kDustX = 16.0f;
  static constexpr float kWaterX = 24.0f;
  static constexpr float kStripZ = 20.0f;  // strips start at z = 0 and end at z = 40
  static constexpr float kRampX = -10.0f;
  static constexpr float kRampZ = 30.0f;
};

// Registers scene "track": ground, a ramp, street, dust and water strips, a banked
// curve, the bike with its rider, and the chase camera.
void RegisterTrackScene();

// Builds the bike at the given pose with the settings record's defaults (the track and the
// riding scenes give it a garage bike's settings afterwards), in the look and paint given.
BikeControl* BuildBike(engine::Vector3 position, float yaw, const visuals::BikePaint& paint = {});

}  // namespace rr
