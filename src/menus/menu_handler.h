#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Text;
class Image;
class Button;
class Sprite;
}  // namespace engine

namespace rr {

// Answers the menu scene's buttons by name, keeps the coin counters and the sound
// setting in view.
class MenuHandler : public engine::Component {
 public:
  static inline engine::Ref<MenuHandler> _instance;
  static constexpr int kWelcomeBonus = 500;
  static constexpr int kVideoReward = 1000;

  std::vector<engine::Ref<engine::Text>> Text_TotalCash;
  engine::Ref<engine::Button> Btn_SoundOn;
  engine::Ref<engine::Button> Btn_SoundOff;
  engine::Ref<engine::Image> im_Sound;
  std::shared_ptr<engine::Sprite> spr_SoundOn;
  std::shared_ptr<engine::Sprite> spr_SoundOff;

  void Awake() override;
  void Start() override;

  void OnBtnClick(const std::string& _str);
  void Update_CashText();
  void CheckSoundSprites();
  void SoundCheck();
  void SoundOn();
  void SoundOff();

 private:
  void collectWelcomeBonus();
  void watchVideo();
};

}  // namespace rr
