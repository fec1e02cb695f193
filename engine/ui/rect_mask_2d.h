#pragma once
#include "engine/core/component.h"

namespace engine {

// Clips the drawing and the pointer hits of its children (and itself) to its
// rectangle on screen: scrolling lists.
class RectMask2D : public Component {};

}  // namespace engine
