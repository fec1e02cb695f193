/*
 * Checks an address against a short list of schemes, then hands it to the installed
 * AddressLauncher or just records it. Open does the check first, reads the launch setting, and
 * updates one process-wide record before it tries to launch, so an accepted address is counted
 * even when its launch fails. A mutex guards that record for Open, the getters and reset. Until
 * DefineSettings has defined the launch setting, Open behaves as if it were "auto".
 */
#include "engine/platform/address_opener.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/address_launcher.h"
#include "engine/platform/settings.h"

namespace engine {

namespace {

struct State {
  std::mutex mutex;
  std::string lastOpened, lastRefused;
  int opened = 0;
};
State& state() {
  static State s;
  return s;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Settings asserts when a key is undefined or read as another type, so both are checked first and
// the fallback is used instead.
std::string setting(const char* key, const char* fallback) {
  return Settings::defined(key) && Settings::typeOf(key) == Settings::Type::String
             ? Settings::getString(key)
             : fallback;
}

}  // namespace

bool AddressOpener::IsAllowed(const std::string& address) {
  if (address.empty() || address.size() > 4096) return false;
  // As unsigned char, the bytes of UTF-8 text stay above 0x7f; as a negative char they would fall
  // under the 0x20 test and be refused.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
  size_t colon = address.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = lower(address.substr(0, colon));
  std::string rest = address.substr(colon + 1);
  if (rest.rfind("//", 0) != 0) return false;
  std::string authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (scheme == "http" || scheme == "https") return !authority.empty() && authority[0] != '@';
  if (scheme == "market") return authority == "details" || authority == "search";
  return false;
}

AddressOpener::Result AddressOpener::Open(const std::string& address) {
  State& s = state();
  if (!IsAllowed(address)) {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lastRefused = address;
    Log::Warning("open address: refused \"", address.substr(0, 200),
                 "\" (only http, https and market addresses open)");
    return Result::Refused;
  }
  std::string mode = setting("platform.launchAddresses", "auto");
  // A mode other than "always" and "auto", a misspelt one included, means record only.
  bool launch = mode == "always" || (mode == "auto" && !Application::isHeadless);
  // Held until Open returns, so launches go one at a time. Launch must not call the getters here,
  // which lock the same non-recursive mutex.
  std::lock_guard<std::mutex> lock(s.mutex);
  s.lastOpened = address;
  ++s.opened;
  AddressLauncher* launcher = AddressLauncher::current();
  if (!launch || !launcher) {
    Log::Info("open address: ", address);
    return Result::Recorded;
  }
  std::string error;
  if (!launcher->Launch(address, error)) {
    Log::Error("open address: could not start ", launcher->name(), ": ", error);
    return Result::LaunchFailed;
  }
  Log::Info("open address: ", address, " (", launcher->name(), ")");
  return Result::Launched;
}

std::string AddressOpener::lastOpened() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().lastOpened;
}

std::string AddressOpener::lastRefused() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().lastRefused;
}

int AddressOpener::openedCount() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().opened;
}

void AddressOpener::DefineSettings() {
  if (!Settings::defined("platform.launchAddresses"))
    Settings::define("platform.launchAddresses", "auto");
  if (!Settings::defined("platform.addressOpener"))
    Settings::define("platform.addressOpener", "xdg-open");
}

void AddressOpener::WaitForLaunches() {
  if (AddressLauncher* launcher = AddressLauncher::current()) launcher->Wait();
}

void AddressOpener::reset() {
  // Waits before locking, so other threads can still read the record meanwhile.
  WaitForLaunches();
  std::lock_guard<std::mutex> lock(state().mutex);
  state().lastOpened.clear();
  state().lastRefused.clear();
  state().opened = 0;
}

}  // namespace engine
