#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/services/social_service.h"

namespace rr {

// Brings up the social network when the game starts and offers a login toggle. The
// game keeps nothing from a login.
class FacebookController : public engine::Component {
 public:
  static inline engine::Ref<FacebookController> instance;

  std::vector<std::string> perms = {"public_profile", "email"};

  void Awake() override;

  void FBLogIn();
  void FBLogOut();
  void InitCallback();
  void OnHideUnity(bool isGameShown);
  void AuthCallback(const engine::SocialService::LoginResult& result);
};

}  // namespace rr
