#include "src/remote/promotion_document.h"

#include "src/ads/ad_configs.h"
#include "src/remote/common_document.h"

namespace rr {

PromotionDocument::Downloads PromotionDocument::Read(
    const pugi::xml_node& root, const std::string& applicationId, bool landscape,
    bool fromFileHost, Ad_Configs& cfg, const std::function<void(const std::string&)>& log) {
  auto stop = [&](const std::string& why) {
    if (log) log("promotion document: " + why + "; no promotion pictures");
  };
  // An attribute that is an address we may use, or none.
  auto address = [&](const pugi::xml_node& e, const char* name, bool fetch) -> const char* {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) return nullptr;
    if (!*a.value()) return a.value();  // empty: no picture, nothing to open
    bool usable = fetch ? CommonDocument::CanFetch(a.value(), fromFileHost)
                        : CommonDocument::CanOpen(a.value());
    if (usable) return a.value();
    if (log)
      log(std::string("promotion document: \"") + name + "\" \"" + a.value() +
          "\" refused: not an address we fetch or open");
    return nullptr;
  };

  Downloads d;
  if (!root) {
    stop("no root element \"games\"");
    return d;
  }
  // An identifier that is no XML name (empty, say) matches no element.
  pugi::xml_node game = applicationId.empty() ? pugi::xml_node() : root.child(applicationId.c_str());
  if (!game) game = root.child(landscape ? "Landscape" : "Portrait");
  if (!game) {
    stop("no element for \"" + applicationId + "\" nor \"" +
         (landscape ? "Landscape" : "Portrait") + "\"");
    return d;
  }
  const char* mimg = address(game, "mimg", true);
  if (!mimg) {
    stop("no usable \"mimg\"");
    return d;
  }
  cfg.MenuAdImgLink = mimg;
  const char* linkto = address(game, "linkto", false);
  if (!linkto) {
    stop("no usable \"linkto\"");
    return d;
  }
  cfg.MenuAdLinkTo = linkto;
  if (game.attribute("Eimg")) {
    const char* eimg = address(game, "Eimg", true);
    if (!eimg) {
      stop("no usable \"Eimg\"");
      return d;
    }
    cfg.ExitAdImgLink = eimg;
    const char* elinkto = address(game, "Elinkto", false);
    if (!elinkto) {
      stop("\"Eimg\" without a usable \"Elinkto\"");
      return d;
    }
    cfg.ExitAdLinkTo = elinkto;
  }
  d.menuAd = !cfg.MenuAdImgLink.empty();
  d.exitAd = !cfg.ExitAdImgLink.empty();
  return d;
}

}  // namespace rr
