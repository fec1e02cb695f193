#pragma once

namespace rr {

// Defines every setting the game reads, with its built-in default. Later subsystems
// add theirs here so one settings file covers the whole program.
void DefineGameSettings();
// Copies the identity settings into engine::Application.
void ApplyGameSettings();

}  // namespace rr
