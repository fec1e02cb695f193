/*
 * Starts the social service, or just activates it when it is already running, and makes FBLogIn a
 * toggle that logs out a player who is logged in. Answers come back through callbacks and end in
 * the log.
 */
#include "src/services/facebook_controller.h"

#include "engine/core/log.h"

namespace rr {

using engine::Log;
using engine::SocialService;

void FacebookController::Awake() {
  instance = this;
  if (SocialService::IsInitialized()) {
    SocialService::ActivateApp();
    return;
  }
  // The handlers hold a safe reference: an answer after this object is gone does nothing.
  engine::Ref<FacebookController> self(this);
  SocialService::Init(
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool shown) {
        if (self) self->OnHideUnity(shown);
      });
}

void FacebookController::InitCallback() {
  // The answer to Init may also mean failure, so the state is asked again before activating.
  if (SocialService::IsInitialized())
    SocialService::ActivateApp();
  else
    Log::Debug("social: the service failed to initialise");
}

void FacebookController::OnHideUnity(bool isGameShown) {
  Log::Debug("social: game ", isGameShown ? "shown" : "hidden");
}

void FacebookController::FBLogIn() {
  if (SocialService::IsLoggedIn()) {
    FBLogOut();
    return;
  }
  // As in Awake, the login answer may come after this object is gone.
  engine::Ref<FacebookController> self(this);
  SocialService::LogInWithReadPermissions(perms, [self](const SocialService::LoginResult& r) {
    if (self) self->AuthCallback(r);
  });
}

void FacebookController::FBLogOut() {
  SocialService::LogOut();
}

void FacebookController::AuthCallback(const SocialService::LoginResult& result) {
  // Cancelling is told apart from failing, as only a failure has an error to print.
  if (result.ok())
    Log::Debug("social: logged in as ", result.userId);
  else if (result.cancelled)
    Log::Debug("social: login cancelled");
  else
    Log::Debug("social: login failed: ", result.error);
}

}  // namespace rr
