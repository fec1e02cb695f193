/*
 * Finds a button by name and clicks it with a scripted pointer. Press asks Pressable once a frame
 * until the button can be hit and stands still, then sends the pointer down and up at the point
 * Pressable gave, running game frames after each so the UI handles them in turn.
 */
#include "app/button_presser.h"

#include <vector>

#include "app/game_app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace rr {

// Several buttons may share the name: the first that passes every test wins, otherwise `why` keeps
// the reason of the last one tried. Inactive buttons are searched too, so they get a reason of
// their own. `at` and `why` are meaningful only for a false or true result respectively checked by
// the caller.
bool ButtonPresser::Pressable(const std::string& name, Vector2& at, std::string& why) {
  std::vector<Button*> candidates;
  for (Button* b : FindObjectsOfType<Button>(true))
    if (b->gameObject()->name == name && !b->gameObject()->destroyRequested())
      candidates.push_back(b);
  if (candidates.empty()) {
    why = "no button named \"" + name + "\"";
    return false;
  }
  for (Button* b : candidates) {
    if (!b->gameObject()->activeInHierarchy()) {
      why = "\"" + name + "\" is inactive";
      continue;
    }
    if (!b->IsInteractable()) {
      why = "\"" + name + "\" is not interactable";
      continue;
    }
    auto* rt = b->gameObject()->GetComponent<RectTransform>();
    if (!rt) {
      why = "\"" + name + "\" has no rect";
      continue;
    }
    Rect r = rt->screenRect();
    // Written as a negated "greater than" so that a NaN size is turned away as well.
    if (!(r.width > 0.5f && r.height > 0.5f)) {
      why = "\"" + name + "\" is scaled to zero";
      continue;
    }
    at = r.center();
    auto hits = EventSystem::RaycastAll(at);
    if (hits.empty()) {
      why = "\"" + name + "\" takes no pointer hits at its centre (off screen?)";
      continue;
    }
    GameObject* top = hits.front().gameObject;
    // The topmost hit may be a label or icon inside the button, which counts as the button.
    if (top && top->transform()->IsChildOf(b->transform())) return true;
    why = "\"" + name + "\" is covered by \"" + (top ? top->name : std::string("?")) + "\"";
  }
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
      // Squared distance, so the limit is half a pixel. The far-off start value of `last` fails
      // the first look, so `patience` must cover at least one frame.
      if ((at - last).sqrMagnitude() < 0.25f) break;
      why = "\"" + name + "\" keeps moving";
      last = at;
    } else {
      // Forgets the old place: a button that comes back must stand still anew.
      last = {-1e9f, -1e9f};
    }
    if (Time::unscaledTime >= end) return false;
    if (!GameApp::Frame()) {
      why = "the game ended";
      return false;
    }
  }
  ScriptedInput::pointerDown(at);
  if (!GameApp::Frame()) {
    why = "the game ended";
    return false;
  }
  float holdEnd = Time::unscaledTime + holdSeconds;
  while (Time::unscaledTime < holdEnd)
    if (!GameApp::Frame()) {
      why = "the game ended";
      return false;
    }
  ScriptedInput::pointerUp(at);
  if (!GameApp::Frame()) {
    why = "the game ended";
    return false;
  }
  return true;
}

}  // namespace rr
