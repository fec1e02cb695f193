#pragma once
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "src/bike/bike_camera.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace rr {

class InGameUIHandler;
class TimerHandler;
class RevivePage;
class SoundManager;

// What the HUD builder made, for the riding scene and for tests that press its buttons.
struct HudRefs {
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<InGameUIHandler> hud;
  engine::Ref<TimerHandler> timer;
  engine::Ref<RevivePage> revive;
  // Every button by the name it sends (the sound toggle is "Btn_Sound", the double
  // reward "Btn_DoubleReward"; the bike's pedals "Btn_Left", "Btn_Right", "Btn_Accel",
  // "Btn_Brake", "Btn_Nitro", "Btn_HandBrake", "Btn_Reset"). A name on several pages (home, levels,
  // store, retry) keeps the one built last.
  std::map<std::string, engine::Ref<engine::Button>> buttons;
  // Speed, gear, rev needle and nitro bar, for the chase camera to draw into.
  BikeCamera::BikeUIClass bikeUI;

  engine::Button* button(const std::string& name) const;
};

// The riding scene's interface on its own canvas: the HUD (checkpoints, coins, timer,
// balance, pause, sound and control buttons, the pedals), the pause page and the
// level complete, level fail and revive pages, with every field of the HUD wired.
// Call it while the scene is being built; the pages start hidden.
HudRefs BuildHud();

// The seven game sounds on one survivor object, with the synthesised clips.
SoundManager* BuildSoundManager();

}  // namespace rr
