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
  // away, its centre on the screen, no overlay (a full-screen advert) over it, and the
  // button the top-most raycast target there.
  bool ReachableByPointer() const { return CheckPointerReach().reach == Reach::Reachable; }
  // The same check with the first reason it fails, in the order a pointer meets them: a
  // later reason means the button came nearer to being pressable.
  enum class Reach {
    Inactive,
    NotInteractable,
    ScaledToZero,
    OffScreen,
    UnderOverlay,
    NoTarget,
    Covered,
    Reachable
  };
  struct PointerReach {
    Reach reach = Reach::Inactive;
    Vector2 at;                   // the button's centre in screen pixels
    GameObject* cover = nullptr;  // the top-most target there, when Covered
  };
  PointerReach CheckPointerReach() const;

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace engine
