// The desktop backend wraps SDL and sees every module: allowed.
#include <SDL.h>

#include "engine/services/share_sheet.h"
