/*
 * Plays a social network with a local account: requests wait out the configured latency on a
 * `ServiceThread`, then their answers go through `MainThreadQueue` and change the shared state on
 * the main thread. Login succeeds only if initialisation has been answered by then. `Shutdown`
 * ends the run, and pending answers go with it.
 */
#include "engine/services/social_service.h"

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/services/service_thread.h"

namespace engine {

namespace {
// Main-thread state, changed only by answers drained from the main-thread queue.
struct SocialState {
  bool initialized = false;
  bool initializing = false;
  bool loggedIn = false;
  std::string userId;
  int activations = 0;
  std::vector<std::vector<std::string>> requests;
  SocialService::VisibilityHandler onVisibility;
  // The run answers belong to: a new one, and the old run's answers are dropped.
  std::shared_ptr<int> run = std::make_shared<int>();
};
SocialState& state() {
  static SocialState s;
  return s;
}
ServiceThread& thread() {
  static ServiceThread t;
  return t;
}

std::string localAccount() {
  if (!SocialService::config().account.empty()) return SocialService::config().account;
  if (const char* u = std::getenv("USER"); u && *u) return u;
  return "player";
}

// Runs `answer` on the main thread after the service's latency, unless the run ended.
void answerLater(std::function<void()> answer) {
  // The token is taken here, on the main thread, because the job runs on the service thread and
  // must not touch `state()`.
  CancelToken run(state().run);
  thread().Run(SocialService::config().latencyMs, [run, answer = std::move(answer)]() mutable {
    MainThreadQueue::Post(std::move(run), std::move(answer));
  });
}
}  // namespace

SocialService::Config& SocialService::config() {
  static Config c;
  return c;
}

bool SocialService::IsInitialized() {
  return state().initialized;
}

void SocialService::Init(InitHandler onInit, VisibilityHandler onVisibility) {
  SocialState& s = state();
  // Replaced on every call, even once initialised, so an empty handler removes the earlier one.
  s.onVisibility = std::move(onVisibility);
  if (s.initialized) {
    // Posted rather than called, so `onInit` never runs inside `Init`.
    if (onInit) MainThreadQueue::Post(CancelToken(s.run), std::move(onInit));
    return;
  }
  s.initializing = true;
  answerLater([onInit = std::move(onInit)] {
    state().initialized = true;
    state().initializing = false;
    if (onInit) onInit();
  });
}

void SocialService::ActivateApp() {
  if (!state().initialized) {
    Log::Warning("social service: activate-app before the service is up is ignored");
    return;
  }
  ++state().activations;
}

bool SocialService::IsLoggedIn() {
  return state().loggedIn;
}

void SocialService::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                             LoginHandler onResult) {
  // Recorded before the outcome is known, so failed logins count too.
  state().requests.push_back(permissions);
  if (state().onVisibility) state().onVisibility(false);
  std::string account = localAccount();
  answerLater([permissions, account, onResult = std::move(onResult)] {
    LoginResult r;
    // Tested when the answer arrives, not at the call, so a login asked while `Init` is pending
    // can still succeed.
    if (!state().initialized) {
      r.error = "the social service is not initialised";
    } else {
      r.userId = "local:" + account;
      r.grantedPermissions = permissions;
      state().loggedIn = true;
      state().userId = r.userId;
    }
    // The game is uncovered before the result is delivered, on failure as well.
    if (state().onVisibility) state().onVisibility(true);
    if (onResult) onResult(r);
  });
}

void SocialService::LogOut() {
  state().loggedIn = false;
  state().userId.clear();
}

int SocialService::activations() {
  return state().activations;
}

const std::vector<std::vector<std::string>>& SocialService::loginRequests() {
  return state().requests;
}

void SocialService::Shutdown() {
  // The thread stops first, so no job is still posting when the state is replaced; `config()`
  // lives apart and keeps its values.
  thread().Stop();
  state() = SocialState{};
}

}  // namespace engine
