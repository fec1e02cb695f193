#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace rr {

// The sample menu: a game maker's check that the framework is wired up (page
// reports, videos, links) without the game around it.
class MenuSample : public engine::Component {
 public:
  static constexpr int kVideoCoins = 1000;

  engine::Ref<engine::Text> CoinsTxt;

  void Start() override;

  void CallRunActions();
  void PlayClick();
  void WatchVideo();
  void ShowRewardVideoAd();
  void ShowAd();
  void MoreGamesClick();
  void FBShareClick();
  void AdsCheckButtonClick();
};

}  // namespace rr
