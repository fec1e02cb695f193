#pragma once

namespace rr {

// "F_Menu" (build index 1): main menu, settings, store, free coins, level selection and
// the rating prompt as pages of one scene.
void RegisterMenuScene();
void BuildMenuScene();

// The game's sound manager with its seven sources, made once and kept across scenes.
void EnsureSoundManager();

}  // namespace rr
