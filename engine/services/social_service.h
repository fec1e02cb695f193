#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The social network on the desktop: a local account that logs in and out. Every answer
// comes later, from the service's own thread, and is handed to the main thread before
// any handler runs, as a device SDK delivers it. Calls are made from the main thread.
class SocialService {
 public:
  struct Config {
    std::string account;  // the local account; empty: the user's login name
    int latencyMs = 150;  // how long the service takes to answer, in game time
  };
  static Config& config();

  struct LoginResult {
    bool cancelled = false;
    std::string error;  // empty on success
    std::string userId;
    std::vector<std::string> grantedPermissions;
    bool ok() const { return !cancelled && error.empty(); }
  };
  using InitHandler = std::function<void()>;
  using VisibilityHandler = std::function<void(bool isGameShown)>;
  using LoginHandler = std::function<void(const LoginResult&)>;

  static bool IsInitialized();
  // `onInit` runs on the main thread once the service is up; `onVisibility` whenever the
  // service's own screens cover the game (false) and uncover it again (true).
  static void Init(InitHandler onInit, VisibilityHandler onVisibility);
  static void ActivateApp();
  static bool IsLoggedIn();
  static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                       LoginHandler onResult);
  static void LogOut();

  // What the service saw in this run: the activate-app events, and the permissions of
  // each login request in the order asked.
  static int activations();
  static const std::vector<std::vector<std::string>>& loginRequests();
  // Forgets everything (a new run).
  static void Shutdown();
};

}  // namespace engine
