#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_state.h"

namespace engine {
class Text;
class Image;
class Button;
class Sprite;
}  // namespace engine

namespace rr {

class PageAnimHandler;
class RevivePage;

// The riding scene's interface: the HUD (checkpoints, coins, balance, control and
// sound buttons), the pause page and the outcome pages. Every button of these pages
// calls OnBtnClick with its own name.
class InGameUIHandler : public engine::Component {
 public:
  static inline engine::Ref<InGameUIHandler> _instance;

  engine::Ref<engine::GameObject> mg_PlayArea;
  engine::Ref<engine::GameObject> mg_Pause;
  engine::Ref<PageAnimHandler> mg_LC, mg_LF, mg_Revive;
  engine::Ref<PageAnimHandler> mg_Rate, mg_Share;
  std::vector<engine::Ref<engine::Text>> Text_TotalCash;
  int mi_CurrentLevel = 0;
  engine::Ref<engine::Text> Text_CPCollect;
  engine::Ref<engine::Text> Text_Keys;  // the riding keys in one line, on the pause page
  engine::Ref<engine::Text> Text_Coins;
  int _iCoinCollectedCount = 0;
  engine::Ref<engine::GameObject> mg_BtnDbleReward;
  engine::Ref<engine::Text> Text_LevelReward, Text_TotalReward;
  engine::Ref<engine::Text> Text_CheckPoint_Count, Text_LF_CheckPoint_count;
  // Why the ride stopped, on the revive offer and on the fail page.
  engine::Ref<engine::Text> Text_ReviveReason, Text_LF_Reason;
  int mi_LevelReward = 0;
  int mi_TotalReward = 0;
  float mf_Elapsedtime = 0.0f;
  float mf_CalcTime = 0.0f;
  std::vector<engine::Ref<engine::GameObject>> mg_Stars;
  engine::Ref<engine::Button> Btn_SoundOn, Btn_SoundOff;
  engine::Ref<engine::Image> Im_Sound;
  std::shared_ptr<engine::Sprite> Spr_SoundOn, Spr_SoundOff;
  int TargetCP = 0;
  engine::Ref<engine::GameObject> _gCollecteText;
  engine::Ref<engine::Transform> _tCollectPos, _tinitPos;
  engine::Ref<engine::Image> im_Controlls;
  std::shared_ptr<engine::Sprite> spr_Btns, spr_Tilt;
  std::vector<engine::Ref<engine::GameObject>> _gControllBtns;

  void Awake() override;
  void Start() override;
  // Escape or the pad's Start pause and resume; a pad pulled out mid-ride pauses.
  void Update() override;

  void OnBtnClick(const std::string& Btn_Name);

  void UpdateCPText(int _val);
  void UpdateCoins();
  void Update_CashText();
  void Show_CollectText();
  void Check_Controlls();
  void CheckSoundSprites();
  void SoundCheck();
  void SoundOn();
  void SoundOff();
  void PauseGame();
  // The pause page goes and the ride runs again: the freeze still due is called off and
  // the sound the pause muted comes back.
  void CallOffPause();

  // Level outcome: each forwards to the ride session, which calls back below to show it.
  void Call_LC();
  void Show_LCProperties();
  void IncScore(int _val);
  void IncTotalScore(int _val);
  void UpdateCheckPoint_Count();
  void LF_UpdateCheckPoint_Count();
  void Call_SuccessDoubleRewrad();
  void Call_Revive();
  void Call_LF();

  // What the ride session shows. The ride leaves the play area for an outcome page.
  void LeavePlayArea(int level);
  void ShowComplete();
  void ShowDoubledReward(int reward);
  void ShowRevive(const std::string& reason);
  // Granted: the revive page animates out, then it is switched off. Declined: it is
  // switched off at once and animated out (CloseRevive).
  void HideRevive();
  void SwitchOffRevive();
  void CloseRevive();
  void ShowFail(const std::string& reason);
  RevivePage* revivePage() const;

  // The current pause muted the sound.
  bool pauseMuted() const { return pauseMutedSound_; }

 private:
  void leaveRide(const std::string& scene);
  void goToMenu(int page);
  engine::Sequence countUp(int target, bool total);
  engine::Sequence collectReturn(engine::TweenId out);
  static int storedLevel();

  // This pause turned the master volume down; resuming turns it back up.
  bool pauseMutedSound_ = false;
  engine::SequenceHandle levelCountUp_, totalCountUp_, collectFlight_;
};

}  // namespace rr
