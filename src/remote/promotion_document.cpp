/*
 * Copies the menu-ad and exit-ad addresses from a parsed promotion document into the ad
 * configuration and tells the caller which of the two pictures to download. Each value is written
 * as soon as it passes its check, so a stop halfway leaves the earlier ones in the configuration
 * while both returned flags stay false.
 */
#include "src/remote/promotion_document.h"

#include <optional>

#include "engine/net/network.h"
#include "src/ads/ad_configs.h"
#include "src/remote/common_document.h"

namespace rr {

PromotionDocument::Downloads PromotionDocument::Read(
    const pugi::xml_node& root, const std::string& applicationId, bool landscape,
    const std::string& documentUrl, Ad_Configs& cfg,
    const std::function<void(const std::string&)>& log) {
  const bool fromFileHost = engine::Network::isFileUrl(documentUrl);
  auto stop = [&](const std::string& why) {
    if (log) log("promotion document: " + why + "; no promotion pictures");
  };
  // An attribute holding an address we may use (empty counts: nothing to show or open),
  // or none when it is missing or refused.
  auto address = [&](const pugi::xml_node& e, const char* name,
                     bool fetch) -> std::optional<std::string> {
    // Picture addresses are resolved against the document's own address; links to open are taken
    // as written.
    pugi::xml_attribute a = e.attribute(name);
    if (!a) return std::nullopt;
    std::string url = fetch ? CommonDocument::Resolve(documentUrl, a.value()) : a.value();
    if (url.empty()) return url;
    bool usable =
        fetch ? CommonDocument::CanFetch(url, fromFileHost) : CommonDocument::CanOpen(url);
    if (usable) return url;
    if (log)
      log(std::string("promotion document: \"") + name + "\" \"" + url +
          "\" refused: not an address we fetch or open");
    return std::nullopt;
  };

  Downloads d;
  if (!root) {
    stop("no root element \"games\"");
    return d;
  }
  // An identifier that is no XML name (empty, say) matches no element.
  pugi::xml_node game =
      applicationId.empty() ? pugi::xml_node() : root.child(applicationId.c_str());
  if (!game) game = root.child(landscape ? "Landscape" : "Portrait");
  if (!game) {
    stop("no element for \"" + applicationId + "\" nor \"" +
         (landscape ? "Landscape" : "Portrait") + "\"");
    return d;
  }
  std::optional<std::string> mimg = address(game, "mimg", true);
  if (!mimg) {
    stop("no usable \"mimg\"");
    return d;
  }
  cfg.MenuAdImgLink = *mimg;
  std::optional<std::string> linkto = address(game, "linkto", false);
  if (!linkto) {
    stop("no usable \"linkto\"");
    return d;
  }
  cfg.MenuAdLinkTo = *linkto;
  // The exit ad is optional, and without "Eimg" the reading still succeeds. Once "Eimg" is there,
  // a refusal of it or of "Elinkto" cancels the menu picture too, because the flags are set only
  // at the end.
  if (game.attribute("Eimg")) {
    std::optional<std::string> eimg = address(game, "Eimg", true);
    if (!eimg) {
      stop("no usable \"Eimg\"");
      return d;
    }
    cfg.ExitAdImgLink = *eimg;
    std::optional<std::string> elinkto = address(game, "Elinkto", false);
    if (!elinkto) {
      stop("\"Eimg\" without a usable \"Elinkto\"");
      return d;
    }
    cfg.ExitAdLinkTo = *elinkto;
  }
  // Judged from the configuration, not from the document: without an "Eimg" the exit address keeps
  // its former value, and a non-empty one still sets the flag. An attribute that is present but
  // empty clears the address, so its flag stays false.
  d.menuAd = !cfg.MenuAdImgLink.empty();
  d.exitAd = !cfg.ExitAdImgLink.empty();
  return d;
}

}  // namespace rr
