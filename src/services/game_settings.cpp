#include "src/services/game_settings.h"

#include "engine/core/application.h"
#include "engine/platform/address_opener.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/platform/settings.h"

namespace rr {

using engine::Settings;

void DefineGameSettings() {
  Settings::define("productName", "Ring Rider");
  Settings::define("applicationIdentifier", "com.harborlane.ringrider");
  Settings::define("publisher", "Harborlane");
  Settings::define("category", "Racing");
  Settings::define("orientation", "landscape");
  Settings::define("window.width", 1280);
  Settings::define("window.height", 720);
  Settings::define("window.fullScreen", false);
  Settings::define("window.vsync", true);
  Settings::define("debugLog", false);
  engine::DesktopAdNetwork::DefineSettings();
  engine::AddressOpener::DefineSettings();
  // The game's ad units ("<account>/<slot>"); test mode swaps in the network's samples.
  Settings::define("ads.unit.interstitial", "harborlane-7310/2001");
  Settings::define("ads.unit.rewarded", "harborlane-7310/2002");
  Settings::define("ads.unit.banner", "harborlane-7310/2003");
  Settings::define("ads.unit.appOpen", "harborlane-7310/2004");
  Settings::define("ads.testMode", false);
  Settings::define("ads.testDevices", std::vector<std::string>{});
  // Hosts of the remote documents; empty: the samples in assets/remote.
  Settings::define("remote.configHost", "");
  Settings::define("remote.promotionHost.Harborlane", "");
  Settings::define("remote.promotionHost.Quillstone", "");
  Settings::define("remote.promotionHost.Tidewick", "");
}

void ApplyGameSettings() {
  engine::Application::productName = Settings::getString("productName");
  engine::Application::identifier = Settings::getString("applicationIdentifier");
}

}  // namespace rr
