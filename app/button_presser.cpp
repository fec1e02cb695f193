/*
 * Presses a named button the way a player's pointer would, and says why when it cannot. Pressable
 * looks for a button of that name that the pointer can reach and gives its position or a reason.
 * Press repeats that look frame by frame until the button is reachable and still, then sends
 * pointer down and pointer up through scripted input with frames between them, so the game handles
 * them as separate events.
 */
#include "app/button_presser.h"

#include <vector>

#include "app/game_app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace rr {

namespace {

// Built from the object upwards, each parent put in front: a Play under Menu under Canvas gives
// "Canvas/Menu/Play".
std::string pathOf(const GameObject* obj) {
  std::string path = obj->name;
  for (const Transform* t = obj->transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

// Worded to follow the quoted path in Pressable's message.
std::string reason(const Button::PointerReach& r) {
  switch (r.reach) {
    case Button::Reach::Inactive:
      return "is inactive";
    case Button::Reach::NotInteractable:
      return "is not interactable";
    case Button::Reach::ScaledToZero:
      return "is scaled to zero";
    case Button::Reach::OffScreen:
      return "has its centre off the screen (" + std::to_string(static_cast<int>(r.at.x)) + ", " +
             std::to_string(static_cast<int>(r.at.y)) + ")";
    case Button::Reach::UnderOverlay:
      return "is under the advert on screen";
    case Button::Reach::NoTarget:
      return "takes no pointer hits at its centre";
    case Button::Reach::Covered:
      return "is covered by \"" + (r.cover ? pathOf(r.cover) : std::string("?")) + "\"";
    case Button::Reach::Reachable:
      break;
  }
  return "can be pressed";
}

}  // namespace

// `at` is written only on success and `why` only on failure, so the caller's other value stays as
// it was.
bool ButtonPresser::Pressable(const std::string& name, Vector2& at, std::string& why) {
  // The button a player's pointer meets, by the same check the pointer and the focus
  // use. Of several with the name, the failure tells of the one nearest to pressable.
  const Button* judged = nullptr;
  Button::PointerReach best;
  for (Button* b : FindObjectsOfType<Button>(true)) {
    if (b->gameObject()->name != name || b->gameObject()->destroyRequested()) continue;
    Button::PointerReach r = b->CheckPointerReach();
    if (r.reach == Button::Reach::Reachable) {
      at = r.at;
      return true;
    }
    // Relies on the Reach values being ordered from worst to best, so reordering them changes
    // which button is reported. On a tie the first one found stays.
    if (!judged || r.reach > best.reach) judged = b, best = r;
  }
  if (!judged) {
    why = "no button named \"" + name + "\"";
    return false;
  }
  std::string msg(1, '"');
  msg += pathOf(judged->gameObject());
  msg += "\" ";
  msg += reason(best);
  why = std::move(msg);
  return false;
}

bool ButtonPresser::Press(const std::string& name, float patience, std::string& why,
                          float holdSeconds) {
  // A button sliding in would move away from the pointer between press and release,
  // so it must also stand still for a frame.
  Vector2 at, last{-1e9f, -1e9f};
  float end = Time::unscaledTime + patience;
  while (true) {
    if (Pressable(name, at, why)) {
      // Compares squared distances, so the limit is half a unit: a move of 0.4 passes, one of 0.6
      // does not. The far-off start value makes the first sighting fail, so two are needed and the
      // patience must span a frame.
      if ((at - last).sqrMagnitude() < 0.25f) break;
      why = "\"" + name + "\" keeps moving";
      last = at;
    } else {
      // Forgets the old place, so the button must be seen twice in a row after it was out of
      // reach.
      last = {-1e9f, -1e9f};
    }
    if (Time::unscaledTime >= end) return false;
    if (!GameApp::Frame()) {
      why = "the game ended";
      return false;
    }
  }
  // The frame after this lets the game see the press before the release; both in one frame could
  // be missed.
  ScriptedInput::pointerDown(at);
  if (!GameApp::Frame()) {
    why = "the game ended";
    return false;
  }
  // Unscaled time, so a hold also ends in a paused game. With 0 the loop is skipped and the button
  // is down for the one frame above.
  float holdEnd = Time::unscaledTime + holdSeconds;
  while (Time::unscaledTime < holdEnd)
    if (!GameApp::Frame()) {
      why = "the game ended";
      return false;
    }
  ScriptedInput::pointerUp(at);
  // One more frame, so the release has been handled by the time the caller goes on.
  if (!GameApp::Frame()) {
    why = "the game ended";
    return false;
  }
  return true;
}

}  // namespace rr
