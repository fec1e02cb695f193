#pragma once
#include "engine/core/component.h"

namespace engine {

// Marks a branch of the UI drawn over whatever screen is up on purpose (a toast): it may
// pass over the screen's texts and panels, never over its buttons.
class FloatsAbove : public Component {};

}  // namespace engine
