#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace rr {

// The follow pop-up: one social network at a time, the next one the player has not
// followed yet, each paying its coins once.
class SocialBtnsController : public engine::Component {
 public:
  static inline const std::string kTypeKey = "ScocialBtnType";
  static inline const std::string kFacebookUsed = "FacebookUsed";
  static inline const std::string kYoutubeUsed = "YoutubeUsed";
  static inline const std::string kTwitterUsed = "TwitterUsed";
  static inline const std::string kInstagramUsed = "InstagramUsed";

  engine::Ref<engine::GameObject> FacebookBtn;
  engine::Ref<engine::GameObject> YoutubeBtn;
  engine::Ref<engine::GameObject> TwitterBtn;
  engine::Ref<engine::GameObject> InstagramBtn;
  engine::Ref<engine::Text> FBCoinsTxt;
  engine::Ref<engine::Text> YoutubeCoinsTxt;
  engine::Ref<engine::Text> TwitterCoinsTxt;
  engine::Ref<engine::Text> InstagramCoinsTxt;
  int FBRewardCoins = 0;
  int YoutubeRewardCoins = 0;
  int TwitterRewardCoins = 0;
  int InstagramRewardCoins = 0;
  static inline engine::Ref<SocialBtnsController> instance;
  int BtnType = 0;
  bool IsFoundPossibility = false;
  // The panel that drops in on Open.
  engine::Ref<engine::GameObject> Panel;

  void Awake() override;

  void Open();
  void Close();
  void hideAllBtns();
  void GetBtnDisplay();
  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();
  // One button entry for the pop-up's buttons.
  void OnBtnClick(const std::string& name);

  // The stored rotation position, 0 to 3; anything else reads as 0.
  static int StoredBtnType();
};

}  // namespace rr
