// Scene builders see the whole game: allowed.
#include "src/game/game_manager.h"
#include "src/scenes/level_data.h"
