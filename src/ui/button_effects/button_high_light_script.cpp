#include "src/ui/button_effects/button_high_light_script.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "src/ui/button_effects/effect_timing.h"

namespace rr {

using engine::Tween;
using engine::Vector3;

void ButtonHighLightScript::OnEnable() {
  wait_.stop();
  wait_ = StartSequence(pulse());
}

void ButtonHighLightScript::OnDisable() {
  wait_.stop();
  // Switched off mid-punch the button would keep its swollen size for the next showing.
  if (pulsing_) {
    pulsing_ = false;
    Tween::Cancel(gameObject());
    transform()->setLocalScale(Vector3::one());
  }
}

engine::Sequence ButtonHighLightScript::pulse() {
  co_await engine::WaitForSeconds(delayTime);
  Tween::Cancel(gameObject());
  pulsing_ = false;
  Vector3 s = transform()->localScale();
  const float eps = 0.00001f;
  if (std::fabs(s.x - 1.0f) > eps || std::fabs(s.y - 1.0f) > eps || std::fabs(s.z - 1.0f) > eps)
    co_return;
  if (IsInstant(totalTime)) co_return;  // a punch of no length ends where it starts
  Tween::PunchScale(gameObject(), Vector3(changeAmount, changeAmount, changeAmount),
                    totalTime * 2.0f)
      .setLoop(engine::LoopMode::Loop);
  pulsing_ = true;
}

}  // namespace rr
