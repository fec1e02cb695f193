#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace rr {

// The garage: one bike on show with its name, bars and price or play button; buying
// bikes with coins, coin videos, and the way on to the riding scene of the chosen level.
class UpgradeManager : public engine::Component {
 public:
  static inline engine::Ref<UpgradeManager> _instance;
  static constexpr int kVideoReward = 1000;
  static constexpr float kModelScale = 1.8f;

  engine::Ref<engine::GameObject> mg_Upgrade;
  engine::Ref<engine::GameObject> mg_Store;
  std::vector<engine::Ref<engine::GameObject>> mg_Bikes;
  std::vector<int> mi_BikeCost;
  std::vector<std::string> ms_BikeNames;
  std::vector<float> mf_Speedval;
  std::vector<float> mf_Brakingval;
  std::vector<float> mf_Handlingval;
  engine::Ref<engine::Image> im_SpeedBar;
  engine::Ref<engine::Image> im_BrakingBar;
  engine::Ref<engine::Image> im_HandlingBar;
  std::vector<engine::Ref<engine::Text>> Text_TotalCash;
  engine::Ref<engine::Text> Text_BikeCost;
  engine::Ref<engine::Text> Text_BikeName;
  engine::Ref<engine::GameObject> mg_BtnNext;
  engine::Ref<engine::GameObject> mg_BtnPrev;
  engine::Ref<engine::GameObject> mg_BtnPlay;
  engine::Ref<engine::GameObject> mg_BtnBuy;
  engine::Ref<engine::GameObject> mg_BtnFB;
  // Short of coins for the bike on show: the buy button greyed over, how many more it
  // takes, and a pointer to the free coins.
  engine::Ref<engine::GameObject> mg_BuyDisabled;
  engine::Ref<engine::Text> Text_Shortfall;
  engine::Ref<engine::GameObject> mg_FreeCoinsHint;

  int _iBikeIndex = 0;

  void Awake() override;
  void Start() override;
  // The Back key closes the store page, else goes back to the level selection.
  void Update() override;

  void OnBtnClick(const std::string& _str);
  void Check_SelectedBike(int ID);
  void Set_Details();
  void Check_Purchase();
  void Update_CashText();

  // How many bikes the garage can show: the models, capped by the unlock string's ten.
  int bikeCount() const;
  bool storeOpen() const { return storeOpen_; }

 private:
  void watchVideo(const char* event);
  void showShortfall();
  void leaveForMenu(int page);
  void callPage(engine::GameObject* page, bool in);
  template <class T>
  static T entry(const std::vector<T>& list, int i, T fallback);
  bool storeOpen_ = false;
};

}  // namespace rr
