#pragma once
#include <string>

namespace rr {

class GameManager;

// Where the ride is: playing, paused, complete, failed, or offering a revive.
enum class e_GameState { GamePlay = 0, Pause = 1, LC = 2, LF = 3, Revive = 4 };

// One ride from the start line to its outcome: every change of state, each refused where it
// does not apply, and what each outcome pays and stores. The operations of the scene's parts
// (the HUD's Call_LC, Call_Revive, Call_LF and buttons, GameManager's Call_ResumeGame, the
// last ring) call it; the HUD only shows what it decides.
//
// The game state stays in GameManager::m_GameState, where the scene's parts, the scripts and
// the autopilot read it, and reads GamePlay while riding or paused and until the complete
// page opens. The session keeps beside it what that value does not tell: whether the pause
// page is up and whether the last ring is taken.
class RideSession {
 public:
  enum class State { Riding, Paused, Revive, Complete, Failed };

  // Seconds from the last ring to the win's report and to its page.
  static constexpr float kWinReportDelay = 2.0f;
  static constexpr float kCompleteDelay = 2.5f;
  // The clock after a granted revive, whatever the level allowed.
  static constexpr float kReviveSeconds = 30.0f;
  static constexpr int kCoinPay = 10;

  // The session of the scene's GameManager.
  static RideSession* Current();

  void attach(GameManager& host) { host_ = &host; }

  // Complete from the last ring on, though the game state reads GamePlay until the page.
  State state() const;
  bool paused() const { return paused_; }
  bool lastRingTaken() const { return lastRingTaken_; }
  // The level's base reward and 10 per coin collected, fixed when the win is stored.
  int reward() const { return reward_; }
  bool rewardDoubled() const { return doubled_; }
  // "CRASHED" or "TIME'S UP": why the ride stopped, for the revive offer and the fail page.
  const std::string& stopReason() const { return stopReason_; }

  // Level start: riding from the start line, nothing decided.
  void Begin();
  // The pause page: refused once the last ring is taken and after the outcome. The revive
  // offer can be paused too; it stays the revive offer.
  bool Pause();
  void Resume();
  // The last ring: input and the clock stop, the win is reported and its page opens after
  // their delays.
  bool TakeLastRing();
  // The finish delay is over: the win is stored in one transaction and its page shown.
  // Refused unless the game state is GamePlay, so a second win changes nothing.
  bool Complete();
  // A hazard or the clock at zero. Refused after the last ring and outside GamePlay.
  bool OfferRevive();
  // The revive video was watched: back to riding with 30 s on the clock.
  bool Revive();
  // The revive declined, by the player or its countdown: reported, then failed.
  bool DeclineRevive();
  // The level failed: pays nothing. Refused after the last ring and once decided.
  bool Fail();

  // The rewarded videos of the outcome pages, and what each pays once watched; a result
  // acts only while its page is there and the ride is still in the state that asked for it.
  void WatchForDoubleReward();
  void WatchToRevive();
  void WatchToSkipLevel();
  void OnDoubleRewardVideo(bool rewarded);
  void OnResumeVideo(bool rewarded);
  void OnSkipLevelVideo(bool rewarded);

 private:
  e_GameState gameState() const;
  void setGameState(e_GameState s);
  bool canFail() const;
  void recordWin(int level);
  void stopBikeEngine();
  // An outcome over a pause still to land: the pause goes.
  void callOffPause();
  void finishSounds(bool won);
  static int storedLevel();
  static void logEvent(const std::string& name);
  void watch(void (RideSession::*onResult)(bool));

  GameManager* host_ = nullptr;
  bool paused_ = false;
  bool lastRingTaken_ = false;
  bool doubled_ = false;
  int reward_ = 0;
  std::string stopReason_;
};

}  // namespace rr
