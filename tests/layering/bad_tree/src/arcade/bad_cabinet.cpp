// A folder that has not taken its place in the order.
#include "src/shared/my_game_prefs.h"
