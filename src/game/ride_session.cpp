/*
 * Moves one ride through its states and carries out what each change brings to the HUD, clock,
 * sounds, ads and stored progress. A win goes from TakeLastRing, through a delayed HUD call, to
 * Complete. A stop goes from OfferRevive to Revive, or to DeclineRevive, which ends in Fail. The
 * state itself lives in the GameManager host, with the pause and last-ring flags kept here.
 * Complete and Fail set the new state before they touch anything else, so a repeated call from one
 * of those parts is refused.
 */
#include "src/game/ride_session.h"

#include "engine/audio/audio_source.h"
#include "src/bike/bike_control.h"
#include "src/game/callbacks_controller.h"
#include "src/game/collision_handler.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/level_manager.h"
#include "src/game/level_win.h"
#include "src/game/revive_page.h"
#include "src/game/sound_manager.h"
#include "src/game/time_trial.h"
#include "src/game/timer_handler.h"
#include "src/services/firebase_controller.h"
#include "src/shared/ad_service.h"
#include "src/shared/my_game_prefs.h"
#include "src/shared/rewarded_videos.h"

namespace rr {

namespace {

InGameUIHandler* hud() {
  return InGameUIHandler::_instance.get();
}

TimerHandler* timer() {
  return TimerHandler::_instance.get();
}

// The countdown starts afresh for the next offer.
void endReviveCountdown(const RevivePage* page) {
  RevivePage::IsRevive = false;
  // The timer is static and outlives the page, so without a page it goes back to the default time.
  RevivePage::temptimer = page ? page->time : RevivePage::kDefaultTime;
}

}  // namespace

RideSession* RideSession::Current() {
  return GameManager::_instance ? &GameManager::_instance->session() : nullptr;
}

e_GameState RideSession::gameState() const {
  // Without a host this reads GamePlay, so a test for GamePlay alone does not prove host_ is set;
  // Complete and Fail check it as well.
  return host_ ? host_->m_GameState : e_GameState::GamePlay;
}

void RideSession::setGameState(e_GameState s) {
  if (host_) host_->m_GameState = s;
}

RideSession::State RideSession::state() const {
  switch (gameState()) {
    case e_GameState::LC:
      return State::Complete;
    case e_GameState::LF:
      return State::Failed;
    case e_GameState::Revive:
      return State::Revive;
    default:
      break;
  }
  // The decided states above win over both flags, so a paused revive offer reads Revive, not
  // Paused. Here the last ring in turn wins over a pause.
  if (lastRingTaken_) return State::Complete;
  return paused_ ? State::Paused : State::Riding;
}

int RideSession::storedLevel() {
  return MyGamePrefs::SelectedLevel();
}

void RideSession::logEvent(const std::string& name) {
  if (FirebaseController::Instance) FirebaseController::Instance->LogFirebaseEvent(name, "", "");
}

// ------------------------------------------------------------------ riding

void RideSession::Begin() {
  setGameState(e_GameState::GamePlay);
  paused_ = false;
  lastRingTaken_ = false;
  doubled_ = false;
  reward_ = 0;
  stopReason_.clear();
}

bool RideSession::Pause() {
  // Past the last ring the complete page is on its way; a freeze would stop it halfway.
  if (lastRingTaken_) return false;
  e_GameState s = gameState();
  if (s == e_GameState::LC || s == e_GameState::LF) return false;
  paused_ = true;
  return true;
}

void RideSession::Resume() {
  paused_ = false;
}

void RideSession::callOffPause() {
  if (!paused_) return;
  paused_ = false;
  if (hud()) hud()->CallOffPause();
}

bool RideSession::TakeLastRing() {
  if (lastRingTaken_ || gameState() != e_GameState::GamePlay) return false;
  // The game state stays GamePlay until the page opens, so this flag is what refuses a second last
  // ring, a pause, a revive offer or a fail during the 2.5 seconds between.
  lastRingTaken_ = true;
  BikeControl* bike = host_ ? host_->selectedBike() : nullptr;
  if (bike) bike->Show_LCCam();
  if (timer()) timer()->TimerCanRun = false;
  if (hud()) hud()->Invoke(&InGameUIHandler::Call_LC, kCompleteDelay);
  // The bike's report dies with the bike, as a call of its own.
  if (bike) bike->Invoke(&BikeControl::Call_LCAd, kWinReportDelay);
  return true;
}

// ------------------------------------------------------------------ outcome

bool RideSession::Complete() {
  if (!host_ || gameState() != e_GameState::GamePlay) return false;
  setGameState(e_GameState::LC);
  // The level really ridden, which can differ from the stored one after LevelManager's fallback:
  // stored level 7 in a scene of five roots is recorded as level 1.
  int level =
      LevelManager::_instance ? LevelManager::_instance->mi_SelectedLevel + 1 : storedLevel();
  if (hud()) hud()->LeavePlayArea(level);
  // Runs before ShowComplete, so reward() already holds this win's pay when the page opens.
  recordWin(level);
  finishSounds(true);
  stopBikeEngine();
  if (hud()) hud()->ShowComplete();
  if (AdService* ads = AdService::Get()) {
    ads->RunActions(PageType::LCPage, storedLevel(), 0);
    logEvent("LC_" + std::to_string(storedLevel()));
  }
  return true;
}

// The whole win is stored here, at once: the page shows it over the seconds that follow.
void RideSession::recordWin(int level) {
  int coins = hud() ? hud()->_iCoinCollectedCount : 0;
  LevelWin win;
  win.level = level;
  win.bike = MyGamePrefs::SelectedBike();
  // A base reward of 500 and 12 coins pay 500 + 12 * 10 = 620. Without a HUD the coins count as 0.
  // The sum is kept in reward_ for a later doubling.
  win.reward = reward_ = host_->LevelReward(level) + coins * kCoinPay;
  TimeTrial* trial = TimeTrial::_instance.get();
  // Finish comes before Record and ShowResult after it, because newBest is known only once the win
  // is stored. Without a trial the win keeps its defaults: untimed, no stars, and no ride, so no
  // ghost is saved.
  if (trial) trial->Finish(win);
  bool newBest = win.Record();
  if (trial) trial->ShowResult(win, newBest);
}

void RideSession::finishSounds(bool won) {
  if (SoundManager* sounds = SoundManager::_instance.get()) {
    // Has to come first: it stops the LC and LF sources too, and would cut off the jingle started
    // next.
    sounds->StopAllSounds();
    won ? sounds->PlayLC_sound() : sounds->PlayLF_sound();
  }
}

void RideSession::stopBikeEngine() {
  if (!BikeControl::_instance) return;
  auto& s = BikeControl::_instance->bikeSounds;
  for (auto* src : {&s.HighEngine, &s.LowEngine, &s.IdleEngine})
    if (*src) (*src)->Stop();
}

bool RideSession::OfferRevive() {
  // A finished ride is past failing, even while its complete page is still due.
  if (lastRingTaken_ || gameState() != e_GameState::GamePlay) return false;
  setGameState(e_GameState::Revive);
  // A pause pressed in the last half second has not frozen the ride yet: frozen under
  // the offer, the offer would never run out and, declined, the fail page never come in.
  callOffPause();
  // The clock at zero ran out; anything else that stops a ride is a crash.
  bool timeUp = timer() && timer()->TimeInSec <= 0.0f;
  stopReason_ = timeUp ? "TIME'S UP" : "CRASHED";
  if (timer()) timer()->TimerCanRun = false;
  if (hud()) hud()->ShowRevive(stopReason_);
  // Sets the countdown going; RevivePage::Update does nothing until this is true.
  RevivePage::IsRevive = true;
  return true;
}

bool RideSession::Revive() {
  // Only an attached host can read Revive, so past this test host_ is known to be set.
  if (gameState() != e_GameState::Revive) return false;
  setGameState(e_GameState::GamePlay);
  if (hud()) hud()->HideRevive();
  if (timer()) timer()->Run(kReviveSeconds);
  if (host_->scr_CollisionHandler) host_->scr_CollisionHandler->_bTriggered = false;
  // The last-seconds warning may still be sounding from the clock that ran low.
  if (SoundManager::_instance && SoundManager::_instance->Timer_audioSource)
    SoundManager::_instance->Timer_audioSource->Stop();
  return true;
}

bool RideSession::canFail() const {
  // Revive counts as well as GamePlay, because a declined offer fails straight from that state.
  e_GameState s = gameState();
  return !lastRingTaken_ && (s == e_GameState::GamePlay || s == e_GameState::Revive);
}

// A decline that comes after the outcome still closes the offer and resets the countdown, but
// reports nothing and returns false.
bool RideSession::DeclineRevive() {
  const RevivePage* page = hud() ? hud()->revivePage() : nullptr;
  if (hud()) hud()->CloseRevive();
  bool failing = canFail();
  if (failing) {
    // The Lvl_Fail action goes out ahead of the LFPage action that Fail runs itself.
    if (AdService* ads = AdService::Get()) ads->RunActions(Actiontype::Lvl_Fail, storedLevel(), 0);
    Fail();
  }
  endReviveCountdown(page);
  return failing;
}

bool RideSession::Fail() {
  if (!host_ || !canFail()) return false;
  setGameState(e_GameState::LF);
  callOffPause();
  if (hud()) hud()->ShowFail(stopReason_);
  finishSounds(false);
  stopBikeEngine();
  if (AdService* ads = AdService::Get()) ads->RunActions(PageType::LFPage, storedLevel(), 0);
  logEvent("LF_" + std::to_string(storedLevel()));
  return true;
}

// ------------------------------------------------------------------ videos

void RideSession::watch(void (RideSession::*onResult)(bool)) {
  RewardedVideos* videos = RewardedVideos::Get();
  if (!videos || !host_) return;
  // The session lives inside the GameManager, and a video can end after that object is gone. The
  // callback therefore holds a Ref it can test, not a bare this.
  engine::Ref<GameManager> host(host_);
  videos->ShowRewardVideoWithCallback([host, onResult](bool rewarded) {
    if (host) (host->session().*onResult)(rewarded);
  });
}

void RideSession::WatchForDoubleReward() {
  watch(&RideSession::OnDoubleRewardVideo);
}

void RideSession::WatchToRevive() {
  watch(&RideSession::OnResumeVideo);
}

void RideSession::WatchToSkipLevel() {
  watch(&RideSession::OnSkipLevelVideo);
}

void RideSession::OnDoubleRewardVideo(bool rewarded) {
  if (!rewarded || doubled_ || !hud() || !hud()->mg_LC || gameState() != e_GameState::LC) return;
  // One win doubles once: a second video result stops at the test above until Begin clears the
  // flag.
  doubled_ = true;
  // The whole reward once more, whatever the count-up had reached.
  CallbacksController::AddToBalance(reward_);
  // The balance gets only the second share, the page the total: for a reward of 620, another 620
  // is added and 1240 shown.
  hud()->ShowDoubledReward(2 * reward_);
  logEvent("WatchVideo_DbleRew_LC");
}

void RideSession::OnResumeVideo(bool rewarded) {
  if (!rewarded || !hud() || !hud()->mg_Revive || gameState() != e_GameState::Revive) return;
  const RevivePage* page = hud()->revivePage();
  host_->Call_ResumeGame();
  logEvent("WatchVideo_Resume");
  if (hud()) hud()->SwitchOffRevive();
  // IsRevive must not stay true once the ride goes on: a page still updating would count down and
  // press cancel, and canFail accepts GamePlay, so the revived ride would fail.
  endReviveCountdown(page);
}

void RideSession::OnSkipLevelVideo(bool rewarded) {
  if (!rewarded || !hud() || !hud()->mg_LF || gameState() != e_GameState::LF) return;
  // Unlocked before the button press that moves on to the next level. A skip adds nothing to the
  // balance here and records no time or stars.
  MyGamePrefs::UnlockNextLevel(storedLevel());
  hud()->OnBtnClick("Btn_NextLevel");
  logEvent("WatchVideo_Skip_LF");
}

}  // namespace rr
