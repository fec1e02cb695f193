#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class RawImage;
}

namespace rr {

// The quit dialog the Back key (Escape) opens and closes in the first scene and the
// menu, with a promoted game's picture when one was downloaded.
class ExitPopUp : public engine::Component {
 public:
  static inline engine::Ref<ExitPopUp> instance;
  engine::Ref<engine::GameObject> PopUp_Ad_Landscape;
  engine::Ref<engine::GameObject> PopUp_Ad_Portrait;
  engine::Ref<engine::GameObject> PopUp_NoAd;
  bool isNativeExtiOpened = false;
  engine::Ref<engine::RawImage> ExitAdImg_L;
  engine::Ref<engine::RawImage> ExitAdImg_P;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void NoClick();
  void YesClick();
  void ExitAdClick();
  void SetExitAdTexture();
  // "Btn_ExitNo", "Btn_ExitYes", "Btn_ExitAd".
  void OnBtnClick(const std::string& name);

  // Scenes where Back means leaving the game; elsewhere it keeps the scene's meaning.
  static bool BackQuitsHere();

 private:
  void hideAll();
};

}  // namespace rr
