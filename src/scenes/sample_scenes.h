#pragma once

namespace rr {

// The framework's check scenes, off the game's own path: "MenuSample",
// "LevelSelectionSample", "UpgradeSample", "InGameSample" and "AdsCheckPage".
void RegisterSampleScenes();

}  // namespace rr
