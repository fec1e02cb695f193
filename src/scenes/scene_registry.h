#pragma once

namespace rr {

// Registers every scene of the game with its build index.
void RegisterAllScenes();

}  // namespace rr
