// Scene builders see the whole game: allowed.
#include "src/content/level_data.h"
#include "src/game/game_manager.h"
