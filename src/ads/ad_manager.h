#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "src/ads/ad_enums.h"

namespace rr {

// The ad framework's central component. Game screens report pages and actions to it
// and ask it for rewarded videos and toasts, always through `instance` and only when
// it exists: the game plays the same without it.
class AdManager : public engine::Component {
 public:
  using PageType = rr::PageType;
  using Actiontype = rr::Actiontype;
  using RewardType = rr::RewardType;
  using RewardDescType = rr::RewardDescType;
  using GameCategory = rr::GameCategory;
  using e_publisher = rr::e_publisher;
  using Ad_Type = rr::Ad_Type;
  // Called once with true when the video was watched to its reward.
  using RewardVideoCallback = std::function<void(bool rewarded)>;

  static inline engine::Ref<AdManager> instance;

  void Awake() override;

  void RunActions(PageType page, int lvlNo, int score);
  void RunActions(Actiontype action, int lvlNo, int score);
  void ShowRewardVideoWithCallback(RewardVideoCallback callback);
  void ShowToast(const std::string& msg);
  void PrivayPolicyClick();
  void ShowMoreGames();
};

}  // namespace rr
