/*
 * Compares the wanted state with the pedals every frame, so a changed setting or a first touch
 * takes effect during play.
 */
#include "src/game/touch_pedals.h"

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

bool TouchPedals::Wanted() const {
  return engine::Application::platform == engine::RuntimePlatform::Android ||
         MyGamePrefs::_iOnScreenControls == 1 || touched_;
}

void TouchPedals::Start() {
  apply();
}

void TouchPedals::Update() {
  if (engine::Input::touchCount() > 0) touched_ = true;
  apply();
}

void TouchPedals::apply() {
  bool want = Wanted();
  // SetActive is called only when the state differs, not on every frame.
  if (mg_Pedals && mg_Pedals->activeSelf() != want) mg_Pedals->SetActive(want);
}

}  // namespace rr
