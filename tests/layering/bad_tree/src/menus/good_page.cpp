// Pages report to the ad manager below them and read the saved state: allowed.
#include "../ads/ad_manager.h"
#include "menu_handler.h"
#include "src/shared/my_game_prefs.h"
