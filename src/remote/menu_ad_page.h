#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class RawImage;
}

namespace rr {

// The menu ad: a promoted game's picture over the main menu, shown at most once a run.
// Tapping the picture opens the game's address; the close button grows in only after
// 2.5 seconds.
class MenuAdPage : public engine::Component {
 public:
  engine::Ref<engine::RawImage> MenuAdImg;
  engine::Ref<engine::GameObject> CloseBtn;
  static inline engine::Ref<MenuAdPage> instance;

  void Awake() override;
  void OnDestroy() override;

  void Open();
  void showMenuAd();
  void Close();
  void MenuAdClick();
  // "Btn_MenuAd" (the picture) and "Btn_MenuAdClose".
  void OnBtnClick(const std::string& name);
  // Puts the ad manager's menu-ad picture into MenuAdImg, when there is one.
  void TakePicture();
  // Drops a menu ad that is scheduled and not shown yet.
  void CancelPending();
  // Scheduled or on screen.
  bool Due() const;

 private:
  int sceneLoadedSub_ = -1;
};

}  // namespace rr
