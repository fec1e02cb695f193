#pragma once
#include <string>

namespace engine {

// Opens an address in the browser or store: http and https addresses, and store
// addresses ("market://details?id=..."). Anything else (file:, javascript:, intent:, a
// bare path, control characters) is refused with a log line. The backend's
// AddressLauncher shows it: on the desktop the opener program (setting
// platform.addressOpener, "xdg-open") started directly with the address as its one
// argument, never through a shell; in a browser a new tab.
//
// Whether it launches is the setting platform.launchAddresses: "auto" (only with a
// window), "always" or "never"; when it does not, the address is only recorded and logged.
class AddressOpener {
 public:
  enum class Result { Launched, Recorded, Refused, LaunchFailed };
  static Result Open(const std::string& address);
  static bool IsAllowed(const std::string& address);

  // The last address accepted (launched or recorded), and the last one refused.
  static std::string lastOpened();
  static std::string lastRefused();
  static int openedCount();

  // Defines the platform.* keys above that are not defined yet.
  static void DefineSettings();
  // Waits for the opener programs started so far to finish (tests, shutdown).
  static void WaitForLaunches();
  static void reset();
};

}  // namespace engine
