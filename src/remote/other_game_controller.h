#pragma once
#include <string>

#include "engine/core/component.h"
#include "src/menus/page_shown_listener.h"

namespace engine {
class Image;
}

namespace rr {

// The more-games card: one promoted game at a time, the next one at every showing,
// across runs. It hides itself when it has nothing to show.
class OtherGameController : public engine::Component, public PageShownListener {
 public:
  engine::Ref<engine::Image> OtherGameImage;
  int OtherGameIndex = 0;

  void OnEnable() override;
  void Close();
  void MGBtnClick();
  // "Btn_OtherGame" (the card) and "Btn_OtherGameClose".
  void OnBtnClick(const std::string& name);
  // Activates the card again so that it decides anew; its page calls this on showing.
  void ShowAnew();
  void OnPageShown() override { ShowAnew(); }

  static constexpr const char* kLastShownKey = "LastShownMGIndex";
};

}  // namespace rr
