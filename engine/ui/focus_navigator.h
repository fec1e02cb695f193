#pragma once
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/render/renderer.h"

namespace engine {

class Button;

// Menus without a mouse: arrows, a pad's D-pad or left stick move a focus between the
// buttons a player could press right now (on screen, not covered, not hidden), to the
// nearest one in that direction; Enter, Space or the pad's A press the focused button
// through the same pointer path a click takes, so its press effect plays. The focus is
// drawn as a bright frame; a mouse move hides it until a key is used again. While it is
// hidden, the first key only shows it; a key held down from before never presses.
// Buttons of a scrolling list (a FocusScroller) count also while scrolled out of its
// window, and the list brings the one the focus moves to into view.
class FocusNavigator : public EngineModule, public OverlaySource {
 public:
  static FocusNavigator& instance();
  static void EnsureRegistered();

  // While riding, arrows steer and Space brakes: the game switches navigation off.
  static inline bool suspended = false;

  static Button* focused();
  static bool highlightShown();
  static void Focus(Button* b);

  // Buttons a pointer could press at their centre now, and those a list on screen can
  // scroll to, in no particular order.
  static std::vector<Button*> Candidates();
  // The candidate nearest to `from` in direction `dir` (screen space, y up); null
  // when there is none that way.
  static Button* Nearest(Button* from, Vector2 dir, const std::vector<Button*>& candidates);

  void OnAfterUpdate() override;
  void OnReset() override;
  void BuildOverlay(UiDrawList& out, int screenWidth, int screenHeight) override;

 private:
  void navigate(Button* seen);

  Ref<Button> focused_;
  // The button highlighted on screen at the end of the last frame, if any.
  Ref<Button> shownOn_;
  bool shown_ = false;
  Vector2 lastMouse_;
  bool mouseSeen_ = false;
  float stickX_ = 0.0f, stickY_ = 0.0f;
};

// Where a page wants the focus to go instead of the nearest button, and which button
// takes the focus first when the page comes up.
class Navigation : public Component {
 public:
  Ref<Button> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
  bool firstSelected = false;
};

}  // namespace engine
