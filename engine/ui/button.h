#pragma once
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A clickable widget. onClick runs on press and release over the button while it is
// interactable; onPointerDown / onPointerUp bracket a hold (on-screen pedals) and the
// release is also sent when the button goes away while held.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  bool isHeld() const { return held_; }
  // Clicks from code (keyboard, automation): the same checks as a pointer click.
  void Press();
  // Whether a player's pointer could press it now: active, interactable, not scaled
  // away, its centre on the screen and the button on top there.
  bool ReachableByPointer() const;

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace engine
