/*
 * Turns a network or publisher into an address from the settings and hands it to the engine's
 * opener. A lookup yields an empty string when its setting is not defined, and openAddress drops
 * an empty address, so a missing follow link ends quietly. Follow also keeps a stored flag per
 * network, which decides its result.
 */
#include "src/ads/follow_links.h"

#include "engine/platform/address_opener.h"
#include "engine/platform/settings.h"
#include "engine/prefs/player_prefs.h"
#include "src/ads/ad_log.h"
#include "src/ads/social_btns_controller.h"
#include "src/services/native_share_handler.h"

namespace rr {

using engine::PlayerPrefs;

namespace {

void openAddress(const std::string& address) {
  if (address.empty()) return;
  AdLog::Write("opening ", address);
  engine::AddressOpener::Open(address);
}

// A link setting; empty when the settings are not part of this run.
std::string linkSetting(const std::string& key) {
  return engine::Settings::defined(key) ? engine::Settings::getString(key) : std::string();
}

// The per-publisher link setting, e.g. "links.developerId.Harborlane"; empty for a
// publisher outside the enumeration.
std::string publisherLink(const char* key, e_publisher p) {
  std::string_view name = NameOf(p);
  if (name.empty()) return "";
  return linkSetting(std::string(key) + "." + std::string(name));
}

const char* addressKey(FollowLinks::Network network) {
  switch (network) {
    case FollowLinks::Network::Facebook:
      return "links.facebook";
    case FollowLinks::Network::Youtube:
      return "links.youtube";
    case FollowLinks::Network::Twitter:
      return "links.twitter";
    case FollowLinks::Network::Instagram:
      return "links.instagram";
  }
  return "";
}

}  // namespace

const std::string& FollowLinks::UsedKey(Network network) {
  switch (network) {
    case Network::Facebook:
      return SocialBtnsController::kFacebookUsed;
    case Network::Youtube:
      return SocialBtnsController::kYoutubeUsed;
    case Network::Twitter:
      return SocialBtnsController::kTwitterUsed;
    case Network::Instagram:
      break;
  }
  // Instagram shares this return with values outside the enumeration, because a reference result
  // needs a string that outlives the call.
  return SocialBtnsController::kInstagramUsed;
}

bool FollowLinks::Follow(Network network) {
  openAddress(linkSetting(addressKey(network)));
  const std::string& used = UsedKey(network);
  // Read before the flag is written, or every call would count as a repeat. First call: nothing is
  // stored, "false" is read, true is returned. Second call: "true" is read, false is returned.
  bool followedBefore = PlayerPrefs::GetString(used, "false") == "true";
  PlayerPrefs::SetString(used, "true");
  return !followedBefore;
}

void FollowLinks::ShowMoreGames(e_publisher publisher) {
  std::string id = publisherLink("links.developerId", publisher);
  // Tested before the address is built: with the prefix added it would no longer be empty, and
  // openAddress would open a page without an id.
  if (id.empty()) return;
  openAddress(linkSetting("store.webHost") + "/store/apps/dev?id=" + id);
}

void FollowLinks::PrivacyPolicy(e_publisher publisher) {
  std::string host = publisherLink("links.privacyHost", publisher);
  if (host.empty()) return;
  const char* page =
      publisher == e_publisher::Tidewick ? "Privacy-Policy.html" : "PrivacyPolicy.html";
  // back() needs the non-empty host ensured above. A host that already ends in a slash gets no
  // second one.
  if (host.back() != '/') host += '/';
  openAddress(host + page);
}

void FollowLinks::Share() {
  AdLog::Write("share asked for");
  if (NativeShareHandler::Instance) NativeShareHandler::Instance->NativeShareLink();
}

}  // namespace rr
