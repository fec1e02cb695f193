#include "src/shared/my_game_prefs.h"
