// The level editor sits below the scene builders.
#include "src/scenes/riding_scene.h"
