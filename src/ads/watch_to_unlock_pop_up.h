#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace rr {

// Offers the first bike still locked for one rewarded video, with the bike turning in
// 3D in a window of the pop-up (the ad manager's camera rig draws it).
class WatchToUnlockPopUp : public engine::Component {
 public:
  static constexpr float kCaptionFadeDelay = 2.0f;
  static constexpr float kCaptionFadeSeconds = 2.0f;

  static inline engine::Ref<WatchToUnlockPopUp> instance;
  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> NoThanksBtn;
  engine::Ref<engine::GameObject> WatchTounlockPop;
  engine::Ref<engine::GameObject> CongratulationsPop;
  bool IsShowUnlockedPop = false;
  std::vector<engine::Ref<engine::GameObject>> AllUpgrades;
  int SelectedUpgradeIndex = -1;

  void Awake() override;
  void OnDestroy() override;

  void Open();
  void ShowUpgrade();
  bool IsAllUpgradesUnLocked() const;
  // The first locked bike that has something to show, or -1.
  int GetLockedUpgradeIndex() const;
  void FadeIn();
  void Close();
  void WatchToUnlockBtnClick();
  void ContinueBtnClick();
  // One button entry for the pop-up's buttons.
  void OnBtnClick(const std::string& name);

 private:
  void OnUnlockVideo(bool rewarded);
  int sceneLoadedSub_ = -1;
  void setCaptionAlpha(float a);
};

}  // namespace rr
