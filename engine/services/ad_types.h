#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Values passed to and from the ad network.

enum class AdFormat { Interstitial, Rewarded, Banner };

// What a load carries besides the unit id. The default request is what callers use.
struct AdRequest {
  std::vector<std::string> keywords;
};

// Applies to every request made after it is set.
struct AdRequestConfiguration {
  // -1 unspecified, 0 not child-directed, 1 child-directed.
  int tagForChildDirectedTreatment = -1;
  // Devices that get test adverts only: 32 upper-case hexadecimal characters each, or
  // kSimulatorDeviceId for every simulator and desktop build.
  std::vector<std::string> testDeviceIds;
  static constexpr const char* kSimulatorDeviceId = "SIMULATOR";
};

// The result of initialisation.
struct AdInitStatus {
  bool ready = false;
  std::string description;
};

// What a rewarded advert grants when watched to the end.
struct AdReward {
  std::string type;
  double amount = 0.0;
};

// Revenue of one impression.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
  int precision = 0;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
};

struct AdSize {
  int width = 320;  // device-independent points
  int height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

}  // namespace engine
