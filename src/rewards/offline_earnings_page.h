#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace rr {

// Pays for whole hours away, up to five, plain or doubled by a rewarded video, once per
// opening. Hidden from its creation until opened.
class OfflineEarningsPage : public engine::Component {
 public:
  static inline engine::Ref<OfflineEarningsPage> Instance;

  engine::Ref<engine::GameObject> PopUp;
  engine::Ref<engine::GameObject> ClaimDouble;
  engine::Ref<engine::GameObject> Claim;
  engine::Ref<engine::Text> CoinsTxt;
  engine::Ref<engine::Text> BonusTxt;  // the bonus every claim adds, when there is one
  int offlineEarningcount = 0;
  engine::Ref<engine::GameObject> CoinsBlastEffect;

  void Awake() override;

  void Open(double Hours);
  void ClaimBtnClick();
  void Claim_DoubleClick();
  void Close();

  bool Claimed() const { return claimed_; }

 private:
  void claim();

  bool claimed_ = false;
  int opening_ = 0;
};

}  // namespace rr
