#pragma once
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "src/bike/ride_bindings.h"

namespace engine {
class Text;
}

namespace rr {

// The Controls page over the settings: every riding action with its key and pad button.
// Choosing a row waits for the next key or pad button and binds it (Escape cancels); "Reset
// to defaults" gives every action its first key back. Back closes the page.
class ControlsPage : public engine::Component {
 public:
  static inline engine::Ref<ControlsPage> _instance;

  // Builds the page, closed, over everything else on the canvas.
  static ControlsPage* Build(engine::GameObject* canvas);

  // Row buttons: "Btn_Bind_" and the action's name without blanks ("Btn_Bind_HandBrake").
  static std::string RowButtonName(RideAction a);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Open();
  void Close();
  bool IsOpen() const;
  // The action waiting for its key, or Count.
  RideAction waiting() const { return waiting_; }
  void OnBtnClick(const std::string& name);

  engine::Ref<engine::GameObject> mg_Panel;
  std::array<engine::Ref<engine::Text>, kRideActionCount> Text_Keys, Text_Pads;

 private:
  void refresh();
  void stopWaiting();
  RideAction waiting_ = RideAction::Count;
  int waitingSince_ = 0;
};

}  // namespace rr
