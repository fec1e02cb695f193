// An engine header that knows the game: the layering check must refuse it.
#include "../../src/game/game_manager.h"
