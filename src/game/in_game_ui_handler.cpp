/*
 * Keeps the riding scene's HUD, pause page and outcome pages in step with the ride. Update turns
 * keys, pad buttons, a lost pad and a switch to the background into the same named presses that
 * the pages send to OnBtnClick, which asks the ride session, changes a setting or leaves for
 * another scene. Pausing has two stages: the page opens at once and the clock stops half a second
 * later, so both resuming and leaving must cancel the stop that may still be due. The win page is
 * filled in the same delayed way, by two count-ups that are stopped before anything else writes
 * their labels.
 */
#include "src/game/in_game_ui_handler.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/bike/bike_camera.h"
#include "src/bike/ride_bindings.h"
#include "src/game/callbacks_controller.h"
#include "src/game/collision_handler.h"
#include "src/game/game_manager.h"
#include "src/game/revive_page.h"
#include "src/game/ride_session.h"
#include "src/game/sound_manager.h"
#include "src/game/sound_toggle.h"
#include "src/services/firebase_controller.h"
#include "src/shared/ad_service.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"
#include "src/shared/scene_change.h"
#include "src/ui/page_anim_handler.h"

namespace rr {

using engine::PlayerPrefs;
using engine::Time;

namespace {

// Both count-ups take this long whatever the amount: a target of 500 shows 250 after one second.
constexpr float kCountUpSeconds = 2.0f;

// False without a game manager, in which case Update leaves the focus navigator running.
bool inState(e_GameState s) {
  return GameManager::_instance && GameManager::_instance->m_GameState == s;
}

void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

void logEvent(const std::string& name) {
  if (FirebaseController::Instance) FirebaseController::Instance->LogFirebaseEvent(name, "", "");
}

// Outcome pages are switched on before they animate in, so their elements capture
// their rest state first.
void showPage(const engine::Ref<PageAnimHandler>& page) {
  if (!page) return;
  page->gameObject()->SetActive(true);
  page->Call_TweenIn();
}

}  // namespace

int InGameUIHandler::storedLevel() {
  return MyGamePrefs::SelectedLevel();
}

void InGameUIHandler::Awake() {
  _instance = this;
}

void InGameUIHandler::Start() {
  // Only a missing key is filled in, so stars already stored are kept.
  if (!PlayerPrefs::HasKey(MyGamePrefs::LevelStars))
    PlayerPrefs::SetString(MyGamePrefs::LevelStars, MyGamePrefs::kDefaultLevelStars);
  CheckSoundSprites();
  Check_Controlls();
  // The balance is on screen from the start, not only once the ride has ended.
  Update_CashText();
  // leaveRide does not touch the volume, so a retry from a muted pause relies on this line to be
  // heard again.
  engine::AudioListener::volume = MyGamePrefs::SoundVolume();
  if (SoundManager::_instance) {
    SoundManager::_instance->StopAllSounds();
    SoundManager::_instance->PlayInGame_sound();
  }
  if (AdService* ads = AdService::Get()) ads->RunActions(PageType::InGame, storedLevel(), 0);
  if (FirebaseController::Instance) logEvent("InGame_" + std::to_string(storedLevel()));
}

// ------------------------------------------------------------------ HUD

void InGameUIHandler::Update() {
  RideSession* ride = RideSession::Current();
  bool paused = ride && ride->paused();
  // Through the finish too, until its page opens.
  bool riding = inState(e_GameState::GamePlay) && !paused;
  // Arrows steer and Space brakes while riding; on every page they move the focus.
  engine::FocusNavigator::suspended = riding;
  // Escape and Start always pause, beside whatever the player bound to pausing.
  RideBinding pause = RideBindings::Get(RideAction::Pause);
  // PadButton::Count stands for no pad button bound to pausing, so it is kept away from the
  // gamepad query.
  bool toggle =
      engine::Input::UseKeyDown(engine::KeyCode::Escape) ||
      engine::Gamepad::UseButtonDown(engine::PadButton::Start) ||
      engine::Input::UseKeyDown(pause.key) ||
      (pause.pad != engine::PadButton::Count && engine::Gamepad::UseButtonDown(pause.pad));
  // The two branches exclude each other, so the press that resumes cannot pause again in the same
  // frame. A lost pad or a switch to the background can only pause, never resume, and nothing
  // pauses once the session has left its Riding state.
  if (paused && toggle)
    OnBtnClick("Btn_Resume");
  else if (ride && ride->state() == RideSession::State::Riding &&
           (toggle || engine::Gamepad::disconnectedThisFrame() ||
            engine::Input::wentToBackground()))
    OnBtnClick("Btn_Pause");
}

// TargetCP has to be set before this call, because the text is built only here: 3 with a target of
// 12 gives "3/12".
void InGameUIHandler::UpdateCPText(int _val) {
  setText(Text_CPCollect, std::to_string(_val) + "/" + std::to_string(TargetCP));
}

// The label does not follow the counter by itself; call this after changing _iCoinCollectedCount.
void InGameUIHandler::UpdateCoins() {
  setText(Text_Coins, std::to_string(_iCoinCollectedCount));
}

void InGameUIHandler::Update_CashText() {
  std::string cash = std::to_string(CallbacksController::Balance());
  for (auto& t : Text_TotalCash) setText(t, cash);
}

// A stored value of 1 means steering buttons and anything else means tilt. Called at the start and
// again after each toggle, so the icon, the buttons and the held steering change together.
void InGameUIHandler::Check_Controlls() {
  bool buttons = MyGamePrefs::_iControlls == 1;
  if (im_Controlls) im_Controlls->sprite = buttons ? spr_Btns : spr_Tilt;
  for (auto& b : _gControllBtns)
    if (b) b->SetActive(buttons);
  // A steering button that vanishes under a finger never sees it lift: let go for it.
  // The throttle and brake pedals stay on screen for tilt and keep what they hold.
  if (!buttons && BikeCamera::_instance) BikeCamera::_instance->BikeSteer(0.0f);
}

void InGameUIHandler::CheckSoundSprites() {
  SoundToggle::Show(Im_Sound, Spr_SoundOn, Spr_SoundOff);
}

void InGameUIHandler::SoundCheck() {
  SoundToggle::Toggle(Im_Sound, Spr_SoundOn, Spr_SoundOff);
}

void InGameUIHandler::SoundOn() {
  SoundToggle::Swap(Btn_SoundOn, Btn_SoundOff);
}

void InGameUIHandler::SoundOff() {
  SoundToggle::Swap(Btn_SoundOff, Btn_SoundOn);
}

void InGameUIHandler::Show_CollectText() {
  if (_gCollecteText && _gCollecteText->activeInHierarchy()) {
    engine::GameObject* label = _gCollecteText;
    // A ring taken while the last label is still flying starts it afresh from home.
    collectFlight_.stop();
    // Stopping the sequence does not end the tweens it was waiting beside; a shrink left over from
    // the last ring would hide the new label early.
    engine::Tween::Cancel(label);
    if (_tinitPos) label->transform()->setPosition(_tinitPos->position());
    engine::Tween::Scale(label, engine::Vector3(1, 1, 1), 0.2f).setEase(engine::Ease::Spring);
    engine::TweenId out{};
    if (_tCollectPos)
      out = engine::Tween::Move(label, _tCollectPos->position(), 0.6f).setDelay(0.17f).id();
    engine::Tween::Scale(label, engine::Vector3(0, 0, 0), 0.2f).setDelay(0.7f);
    collectFlight_ = StartSequence(collectReturn(out));
  }
  if (SoundManager::_instance) SoundManager::_instance->PlayCP_sound();
}

// The hop home replaces the flight out, which would otherwise still be writing the
// position for a few frames and leave the label at the counter.
engine::Sequence InGameUIHandler::collectReturn(engine::TweenId out) {
  // The flight lasts until 0.17 + 0.6 = 0.77 s, so at 0.71 s it is still running and has to be
  // cancelled, and the shrink has just begun.
  co_await engine::WaitForSeconds(0.71f);
  engine::Tween::Cancel(out);
  if (_gCollecteText && _tinitPos)
    engine::Tween::Move(_gCollecteText, _tinitPos->position(), 0.01f).setEase(engine::Ease::Spring);
}

// Notes whether this pause did the muting, so that resuming does not turn the sound on for a
// player who had it off.
void InGameUIHandler::PauseGame() {
  if (MyGamePrefs::_iSoundStatus == 1) {
    pauseMutedSound_ = true;
    engine::AudioListener::volume = 0.0f;
  } else {
    pauseMutedSound_ = false;
  }
  Time::timeScale = 0.0f;
}

// Works before and after the freeze has landed. On an early resume PauseGame never ran, so the
// mute flag is still false and the volume is left alone.
void InGameUIHandler::CallOffPause() {
  // Inside the half second the freeze must not land afterwards.
  CancelInvoke(&InGameUIHandler::PauseGame);
  Time::timeScale = 1.0f;
  if (pauseMutedSound_) {
    engine::AudioListener::volume = 1.0f;
    pauseMutedSound_ = false;
  }
  if (mg_Pause) mg_Pause->SetActive(false);
}

// Out of the ride: the clock runs again (a pause due in the next half second too)
// for the scene that comes next.
void InGameUIHandler::leaveRide(const std::string& scene) {
  CancelInvoke(&InGameUIHandler::PauseGame);
  Time::timeScale = 1.0f;
  SceneChange::LoadViaLoadingScene(scene);
}

// The page number reaches the menu through MyGamePrefs, so it is stored before the load begins.
void InGameUIHandler::goToMenu(int page) {
  MyGamePrefs::mi_UIPageEnableID = page;
  leaveRide(SceneNames::kMenu);
}

// ------------------------------------------------------------------ buttons

void InGameUIHandler::OnBtnClick(const std::string& Btn_Name) {
  // Names are compared exactly, and one that matches nothing only plays the click.
  if (SoundManager::_instance) SoundManager::_instance->PlayBtn_sound();

  RideSession* ride = RideSession::Current();
  if (Btn_Name == "Btn_Pause") {
    // The session may refuse to pause, and then neither the page nor the freeze may follow. With
    // no session at all the page still opens.
    if (ride && !ride->Pause()) return;
    if (Text_Keys) Text_Keys->text = RideBindings::Summary();
    if (mg_Pause) {
      mg_Pause->SetActive(true);
      if (auto* anim = mg_Pause->GetComponent<PageAnimHandler>()) anim->Call_TweenIn();
    }
    Invoke(&InGameUIHandler::PauseGame, 0.5f);
    if (AdService* ads = AdService::Get()) ads->RunActions(PageType::Pause, 1, 0);
  } else if (Btn_Name == "Btn_Resume") {
    if (ride) ride->Resume();
    CallOffPause();
    if (AdService* ads = AdService::Get()) ads->RunActions(PageType::InGame, 1, 0);
  } else if (Btn_Name == "Btn_PauseRetry") {
    // Reloads the scene being ridden, unlike Btn_Retry, which goes back to level selection.
    leaveRide(engine::SceneManager::GetActiveScene().name);
  } else if (Btn_Name == "Btn_Home") {
    goToMenu(MenuPages::kMainMenu);
  } else if (Btn_Name == "Btn_Retry") {
    goToMenu(MenuPages::kLevelSelection);
  } else if (Btn_Name == "Btn_Store") {
    goToMenu(MenuPages::kStore);
  } else if (Btn_Name == "Btn_MG") {
    if (AdService* ads = AdService::Get()) ads->ShowMoreGames();
  } else if (Btn_Name == "Btn_Controlls") {
    MyGamePrefs::ToggleControlls();
    Check_Controlls();
  } else if (Btn_Name == "Btn_SoundOn") {
    SoundOn();
  } else if (Btn_Name == "Btn_SoundOff") {
    SoundOff();
  } else if (Btn_Name == "Btn_NextLevel") {
    // After the last level there is no next one to pick, so the main menu opens instead.
    // mi_CurrentLevel comes from LeavePlayArea, which must have run by then.
    goToMenu(mi_CurrentLevel == MyGamePrefs::kLevelCount ? MenuPages::kMainMenu
                                                         : MenuPages::kLevelSelection);
  } else if (Btn_Name == "Btn_SkipLevel") {
    if (ride) ride->WatchToSkipLevel();
  } else if (Btn_Name == "Btn_WatchResume") {
    if (ride) ride->WatchToRevive();
  } else if (Btn_Name == "Btn_ReviveCancel") {
    if (ride) ride->DeclineRevive();
  }
}

// ------------------------------------------------------------------ outcome

void InGameUIHandler::Call_LC() {
  if (RideSession* ride = RideSession::Current()) ride->Complete();
}

void InGameUIHandler::Call_Revive() {
  if (RideSession* ride = RideSession::Current()) ride->OfferRevive();
}

void InGameUIHandler::Call_LF() {
  if (RideSession* ride = RideSession::Current()) ride->Fail();
}

void InGameUIHandler::Call_SuccessDoubleRewrad() {
  if (RideSession* ride = RideSession::Current()) ride->WatchForDoubleReward();
}

void InGameUIHandler::LeavePlayArea(int level) {
  mi_CurrentLevel = level;
  if (mg_PlayArea) mg_PlayArea->SetActive(false);
}

// The figures are read from the session when the delayed call runs, not when the page opens.
void InGameUIHandler::ShowComplete() {
  showPage(mg_LC);
  Invoke(&InGameUIHandler::Show_LCProperties, 0.15f);
}

void InGameUIHandler::Show_LCProperties() {
  RideSession* ride = RideSession::Current();
  int reward = ride ? ride->reward() : 0;
  mi_LevelReward = reward;
  levelCountUp_.stop();
  // A doubling granted before this runs must still show: a reward of 200 then counts to 400.
  levelCountUp_ =
      StartSequence(countUp(ride && ride->rewardDoubled() ? 2 * reward : reward, false));
  // Paid when the page opened, with the rest of the win.
  mi_TotalReward = PlayerPrefs::GetInt(MyGamePrefs::TotalCoins, 0);
  totalCountUp_.stop();
  // The sequence holds its own copy of the target, since IncTotalScore overwrites mi_TotalReward
  // with every value shown on the way up.
  totalCountUp_ = StartSequence(countUp(mi_TotalReward, true));
  Update_CashText();
  UpdateCheckPoint_Count();
}

engine::Sequence InGameUIHandler::countUp(int target, bool total) {
  float t = 0.0f;
  while (true) {
    // The cast drops the fraction: a target of 125 at 0.5 s is 31.25 and shows 31.
    int v = static_cast<int>(static_cast<float>(target) * std::min(t / kCountUpSeconds, 1.0f));
    // The last value shown is the end value itself, never a rounding short of it.
    if (t >= kCountUpSeconds) v = target;
    total ? IncTotalScore(v) : IncScore(v);
    if (t >= kCountUpSeconds) co_return;
    co_await engine::NextFrame();
    t += Time::deltaTime;
  }
}

// Sets the value rather than adding to it, as does IncTotalScore.
void InGameUIHandler::IncScore(int _val) {
  mi_LevelReward = _val;
  setText(Text_LevelReward, std::to_string(_val));
}

void InGameUIHandler::IncTotalScore(int _val) {
  mi_TotalReward = _val;
  setText(Text_TotalReward, std::to_string(_val));
}

static int passedCheckpoints() {
  return CollisionHandler::_instance ? CollisionHandler::_instance->CheckPoints_Count : 0;
}

void InGameUIHandler::UpdateCheckPoint_Count() {
  setText(Text_CheckPoint_Count, std::to_string(passedCheckpoints()));
}

void InGameUIHandler::LF_UpdateCheckPoint_Count() {
  // Against the level's count: how far the ride got.
  setText(Text_LF_CheckPoint_count,
          std::to_string(passedCheckpoints()) + "/" + std::to_string(TargetCP));
}

// Both counts are stopped first, or their next step would overwrite the final figures. The reward
// is shown as given, with no doubling here, and the balance is read on the spot, so the extra
// coins must already be paid in.
void InGameUIHandler::ShowDoubledReward(int reward) {
  if (mg_BtnDbleReward) mg_BtnDbleReward->SetActive(false);
  levelCountUp_.stop();
  IncScore(reward);
  totalCountUp_.stop();
  IncTotalScore(CallbacksController::Balance());
  Update_CashText();
}

void InGameUIHandler::ShowRevive(const std::string& reason) {
  setText(Text_ReviveReason, reason);
  showPage(mg_Revive);
}

void InGameUIHandler::HideRevive() {
  if (mg_Revive) mg_Revive->Call_TweenOut();
}

void InGameUIHandler::SwitchOffRevive() {
  if (mg_Revive) mg_Revive->gameObject()->SetActive(false);
}

void InGameUIHandler::CloseRevive() {
  SwitchOffRevive();
  HideRevive();
}

RevivePage* InGameUIHandler::revivePage() const {
  return mg_Revive ? mg_Revive->gameObject()->GetComponentInChildren<RevivePage>(true) : nullptr;
}

// Switches the play area off itself instead of through LeavePlayArea, so mi_CurrentLevel is not
// changed here.
void InGameUIHandler::ShowFail(const std::string& reason) {
  if (mg_PlayArea) mg_PlayArea->SetActive(false);
  setText(Text_LF_Reason, reason);
  showPage(mg_LF);
  Update_CashText();
  LF_UpdateCheckPoint_Count();
}

}  // namespace rr
