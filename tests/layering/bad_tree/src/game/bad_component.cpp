// A component that builds scenes: the layering check must refuse it.
#include "src/scenes/menu_scene.h"
