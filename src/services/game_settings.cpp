#include "src/services/game_settings.h"

#include <limits>

#include "engine/core/application.h"
#include "engine/net/network.h"
#include "engine/platform/address_opener.h"
#include "engine/platform/settings.h"
#include "engine/services/analytics_service.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/services/social_service.h"
#include "src/services/native_share_handler.h"

namespace rr {

using engine::Settings;

void DefineGameSettings() {
  Settings::define("productName", "Ring Rider");
  Settings::define("applicationIdentifier", "com.harborlane.ringrider");
  Settings::define("publisher", "Harborlane");
  Settings::define("category", "Racing");
  Settings::define("orientation", "landscape");
  Settings::define("window.width", 1280, 320, 16384);
  Settings::define("window.height", 720, 200, 16384);
  Settings::define("window.fullScreen", false);
  Settings::define("window.vsync", true);
  // Frames per second at most: 0 the display's rate unless vsync holds the frames to it,
  // -1 no limit.
  Settings::define("max_fps", 0, -1, 1000);
  // The seed of every random draw of the game: 0 a fresh one at each launch.
  Settings::define("seed", 0, 0, std::numeric_limits<int>::max());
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
  // The remote documents: whether to fetch them at all, and their hosts (empty: the
  // samples in assets/remote).
  Settings::define("remote.enabled", true);
  Settings::define("network.offline", false);
  Settings::define("remote.configHost", "");
  Settings::define("remote.promotionHost.Harborlane", "");
  Settings::define("remote.promotionHost.Quillstone", "");
  Settings::define("remote.promotionHost.Tidewick", "");
  Settings::define("store.webHost", "https://play.google.com");
  Settings::define("analytics.enabled", true);
  Settings::define("analytics.endpoint", "");
  Settings::define("analytics.maxLogBytes", 5 * 1024 * 1024, 4096, std::numeric_limits<int>::max());
  Settings::define("analytics.checkLatencyMs", 0, 0, 60000);
  Settings::define("social.account", "");
  Settings::define("social.latencyMs", 150, 0, 60000);
  // Pages the framework opens: the publisher's developer page on the store, its privacy
  // policy, and the follow pages that pay coins once each.
  Settings::define("links.developerId.Harborlane", "Harborlane+Games");
  Settings::define("links.developerId.Quillstone", "Quillstone+Studio");
  Settings::define("links.developerId.Tidewick", "Tidewick+Apps");
  Settings::define("links.privacyHost.Harborlane", "https://harborlanegames.com/");
  Settings::define("links.privacyHost.Quillstone", "https://quillstone.games/");
  Settings::define("links.privacyHost.Tidewick", "https://tidewickapps.com/");
  Settings::define("links.facebook", "https://www.facebook.com/harborlanegames");
  Settings::define("links.youtube", "https://www.youtube.com/@harborlanegames");
  Settings::define("links.twitter", "https://twitter.com/harborlanegames");
  Settings::define("links.instagram", "https://www.instagram.com/harborlanegames");
}

void ApplyGameSettings() {
  engine::Application::productName = Settings::getString("productName");
  engine::Application::identifier = Settings::getString("applicationIdentifier");
  engine::Network::offline = Settings::getBool("network.offline");
  NativeShareHandler::storeHost = Settings::getString("store.webHost");
  auto& analytics = engine::AnalyticsService::config();
  analytics.enabled = Settings::getBool("analytics.enabled");
  analytics.endpoint = Settings::getString("analytics.endpoint");
  analytics.maxLogBytes = static_cast<std::uintmax_t>(Settings::getInt("analytics.maxLogBytes"));
  analytics.checkLatencyMs = Settings::getInt("analytics.checkLatencyMs");
  engine::SocialService::config().account = Settings::getString("social.account");
  engine::SocialService::config().latencyMs = Settings::getInt("social.latencyMs");
}

}  // namespace rr
