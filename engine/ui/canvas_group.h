#pragma once
#include "engine/core/component.h"

namespace engine {

// Fades, disables or makes click-through a whole branch of the UI at once.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace engine
