#include "engine/ui/focus_navigator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_scroller.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Presses from the focus travel as their own pointer, apart from mouse and fingers.
constexpr int kFocusPointer = -9;

Rect rectOf(const Button* b) {
  auto* rt = b->gameObject()->GetComponent<RectTransform>();
  return rt ? rt->screenRect() : Rect{};
}

bool pressable(const Button* b) {
  return b && b->ReachableByPointer();
}

// The scrolling list that can bring the button into view, if it lies in one that shows.
FocusScroller* scrollerOf(const Button* b) {
  if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return nullptr;
  for (FocusScroller* s : FindObjectsOfType<FocusScroller>())
    if (s->isActiveAndEnabled() && s->Holds(b)) return s;
  return nullptr;
}

// The stick counts as a press when it crosses half way, once per push.
bool pushed(float now, float& last, float sign) {
  bool was = last * sign > 0.5f, is = now * sign > 0.5f;
  return is && !was;
}
// The list holding the button is itself on the screen: some button of it can be pressed.
bool anyListShows(const std::vector<FocusScroller*>& lists, const Button* b) {
  for (FocusScroller* s : lists) {
    if (!s->Holds(b)) continue;
    for (Button* other : FindObjectsOfType<Button>())
      if (s->Holds(other) && pressable(other)) return true;
  }
  return false;
}
}  // namespace

FocusNavigator& FocusNavigator::instance() {
  static FocusNavigator n;
  return n;
}

void FocusNavigator::EnsureRegistered() {
  World::AddModule(&instance());
  Renderer::instance().AddOverlaySource(&instance(), 1);
}

Button* FocusNavigator::focused() {
  return instance().focused_.get();
}
bool FocusNavigator::highlightShown() {
  // Pressability is tested again here, so the frame disappears while the button is covered even
  // though shown_ stays set.
  return instance().shown_ && !suspended && pressable(instance().focused_.get());
}
void FocusNavigator::Focus(Button* b) {
  // The button is taken without a check; if it can't be pressed, no frame shows and the next arrow
  // or confirm picks another. Null clears the focus.
  instance().focused_ = b;
  instance().shown_ = b != nullptr;
}

std::vector<Button*> FocusNavigator::Candidates() {
  std::vector<Button*> out;
  std::vector<FocusScroller*> lists;
  for (FocusScroller* s : FindObjectsOfType<FocusScroller>())
    if (s->isActiveAndEnabled()) lists.push_back(s);
  for (Button* b : FindObjectsOfType<Button>()) {
    bool inList = false;
    for (FocusScroller* s : lists) inList = inList || s->Holds(b);
    // A card scrolled out of its list's window is still a place to go: the list brings it
    // back. Lists only count while their window shows (a page on screen).
    if (pressable(b) || (inList && scrollerOf(b) && anyListShows(lists, b))) out.push_back(b);
  }
  return out;
}

Button* FocusNavigator::Nearest(Button* from, Vector2 dir, const std::vector<Button*>& all) {
  if (!from) return nullptr;
  Vector2 o = rectOf(from).center();
  Button* best = nullptr;
  float bestScore = 0.0f;
  for (Button* b : all) {
    if (b == from) continue;
    Vector2 d = rectOf(b).center() - o;
    float along = d.x * dir.x + d.y * dir.y;
    // Drops buttons behind, level with or no more than one pixel ahead of the start.
    if (along <= 1.0f) continue;
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Within a wide cone ahead; what lies straight ahead wins over what lies closer
    // but off to the side.
    if (across > along * 2.0f) continue;
    // Going up, a button at offset (0, 100) scores 100, while one at (30, 60) scores 60 + 75 = 135
    // and loses although it is closer.
    float score = along + across * 2.5f;
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  return best;
}

void FocusNavigator::OnAfterUpdate() {
  Button* seen = shownOn_.get();
  navigate(seen);
  // A highlight whose button goes away while the keys belong to something else (the
  // ride) does not come back with it: a page that opens over a ride starts hidden.
  if (suspended && !pressable(focused_.get())) shown_ = false;
  // A card its list is still bringing into view counts as seen: the next key moves on.
  Button* f = focused_.get();
  bool coming = shown_ && !suspended && scrollerOf(f);
  shownOn_ = highlightShown() || coming ? f : nullptr;
}

void FocusNavigator::navigate(Button* seen) {
  Vector2 mouse{Input::mousePosition().x, Input::mousePosition().y};
  if (mouseSeen_ && (mouse - lastMouse_).sqrMagnitude() > 4.0f) shown_ = false;
  lastMouse_ = mouse;
  mouseSeen_ = true;

  float sx = Gamepad::GetAxis(PadAxis::LeftX), sy = Gamepad::GetAxis(PadAxis::LeftY);
  Vector2 dir;
  if (Input::GetKeyDown(KeyCode::UpArrow) || Gamepad::GetButtonDown(PadButton::DpadUp) ||
      pushed(sy, stickY_, 1))
    dir = {0, 1};
  else if (Input::GetKeyDown(KeyCode::DownArrow) || Gamepad::GetButtonDown(PadButton::DpadDown) ||
           pushed(sy, stickY_, -1))
    dir = {0, -1};
  else if (Input::GetKeyDown(KeyCode::LeftArrow) || Gamepad::GetButtonDown(PadButton::DpadLeft) ||
           pushed(sx, stickX_, -1))
    dir = {-1, 0};
  else if (Input::GetKeyDown(KeyCode::RightArrow) || Gamepad::GetButtonDown(PadButton::DpadRight) ||
           pushed(sx, stickX_, 1))
    dir = {1, 0};
  stickX_ = sx;
  stickY_ = sy;
  bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
                Input::GetKeyDown(KeyCode::Space) || Gamepad::GetButtonDown(PadButton::A);
  if (suspended) return;
  if (dir.sqrMagnitude() == 0.0f && !submit) return;

  std::vector<Button*> all = Candidates();
  if (all.empty()) return;
  Button* cur = focused_.get();
  bool valid = false;
  for (Button* b : all) valid = valid || b == cur;
  if (!valid) {
    // A page's own first choice, else the button nearest the middle of the screen.
    cur = nullptr;
    for (Button* b : all)
      if (auto* n = b->gameObject()->GetComponent<Navigation>(); n && n->firstSelected) cur = b;
    if (!cur) {
      Vector2 mid{Screen::width() * 0.5f, Screen::height() * 0.5f};
      float best = 0.0f;
      for (Button* b : all) {
        float d = (rectOf(b).center() - mid).sqrMagnitude();
        if (!cur || d < best) cur = b, best = d;
      }
    }
    focused_ = cur;
  }
  // A key acts only on a highlight the player could see in the frame before: one that
  // comes while it is hidden (riding, after a mouse move, as a page comes up) shows it.
  // Space brakes a bike: braking into a crash must not choose on the page that opens.
  if (cur != seen || !shown_) {
    shown_ = true;
    return;
  }
  if (submit) {
    // Not yet in view: a press there would land on the list's window.
    if (!pressable(cur)) {
      if (FocusScroller* list = scrollerOf(cur)) list->Reveal(cur);
      return;
    }
    Vector2 at = rectOf(cur).center();
    EventSystem::Click(at, kFocusPointer);
    return;
  }
  Button* next = nullptr;
  if (auto* n = cur->gameObject()->GetComponent<Navigation>()) {
    Ref<Button> over = dir.y > 0   ? n->selectOnUp
                       : dir.y < 0 ? n->selectOnDown
                       : dir.x < 0 ? n->selectOnLeft
                                   : n->selectOnRight;
    if (over && pressable(over.get())) next = over.get();
  }
  if (!next) next = Nearest(cur, dir, all);
  if (next) focused_ = next;
  if (FocusScroller* list = scrollerOf(next)) list->Reveal(next);
}

void FocusNavigator::OnReset() {
  focused_ = nullptr;
  shownOn_ = nullptr;
  shown_ = false;
  mouseSeen_ = false;
  suspended = false;
}

void FocusNavigator::BuildOverlay(UiDrawList& out, int, int) {
  if (!highlightShown()) return;
  Rect r = rectOf(focused_.get());
  const float t = 4.0f, pad = 5.0f;
  // The frame's outer edge lies 5 pixels out and its bars are 4 thick, leaving a 1 pixel gap. For
  // a 100 by 40 button it is 110 by 50, with side bars 42 high between the top and bottom ones.
  Rect o(r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad);
  const Color c(1.0f, 0.92f, 0.3f, 1.0f);
  out.AddQuad(Rect(o.x, o.y, o.width, t), c);
  out.AddQuad(Rect(o.x, o.y + o.height - t, o.width, t), c);
  out.AddQuad(Rect(o.x, o.y + t, t, o.height - 2 * t), c);
  out.AddQuad(Rect(o.x + o.width - t, o.y + t, t, o.height - 2 * t), c);
}

}  // namespace engine
