#pragma once
#include "engine/core/component.h"

namespace rr {

// Fades its image in (or out) each time it is switched on.
class FadeEffectHandler : public engine::Component {
 public:
  enum class eFADE_MODE { FadeIn = 0, fadeOut = 1 };

  eFADE_MODE _fademode = eFADE_MODE::FadeIn;
  float fadeAmount = 0.0f;
  float fadeTime = 0.0f;
  float fadeDelay = 0.0f;

  void OnEnable() override;
};

}  // namespace rr
