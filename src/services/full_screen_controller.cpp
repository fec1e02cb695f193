/*
 * Without the stored flag, Awake starts windowed and schedules the switch to full screen; with it,
 * Awake leaves the mode alone.
 */
#include "src/services/full_screen_controller.h"

#include "engine/prefs/player_prefs.h"
#include "engine/render/screen.h"

namespace rr {

using engine::PlayerPrefs;

void FullScreenController::Awake() {
  if (PlayerPrefs::GetInt(kEnableFullScreen, 0) != 0) return;
  engine::Screen::setFullScreen(false);
  Invoke(&FullScreenController::ShowFullScreen, 1.0f);
}

void FullScreenController::ShowFullScreen() {
  engine::Screen::setFullScreen(true);
  // Written only at the switch, so a run that ends within the first second repeats the sequence
  // next time.
  PlayerPrefs::SetInt(kEnableFullScreen, 1);
}

}  // namespace rr
