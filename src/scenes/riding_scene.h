#pragma once
#include <string>

namespace rr {

class BikeControl;
class CollisionHandler;

// Build indices of the riding scenes (the menus will renumber them).
constexpr int kForestBuildIndex = 10;
constexpr int kSnowBuildIndex = 11;
constexpr int kFSceneBuildIndex = 12;

// Registers "Forest" and "Snow" (every level root of that scene, terrain, scenery, the
// ten bikes, the chase camera and the HUD) and "F_Scene", which opens the riding scene
// of the stored level.
void RegisterRidingScenes();

// Gives a bike of the riding scenes its sense of the level: the trigger handler on its
// third child, with a shell a little larger than the body, so that it is the first to meet
// rings, pickups and obstacles.
CollisionHandler* AddTriggerShell(BikeControl& bike);

// Level authoring for level N: its riding scene seen from above; a click on the ground
// drops a path marker, F5 writes the markers as the level's rings.
void StartLevelEditor(int level);

// Where the riding scene builders read the levels and bikes from; tests point these
// elsewhere. Empty: the shipped assets.
struct RidingSceneOptions {
  bool editMode = false;
  int editLevel = 0;
  static RidingSceneOptions& get() {
    static RidingSceneOptions o;
    return o;
  }
};

}  // namespace rr
