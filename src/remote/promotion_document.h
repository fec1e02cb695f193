#pragma once
#include <functional>
#include <pugixml.hpp>
#include <string>

namespace rr {

class Ad_Configs;

// Reads the promotion document (root "games"): the element named after this game's
// application identifier, else "Landscape" or "Portrait", gives the menu-ad and exit-ad
// addresses. A missing required attribute (or a refused address, which counts as
// missing) stops the reading there, and no picture is fetched.
class PromotionDocument {
 public:
  struct Downloads {
    bool menuAd = false;
    bool exitAd = false;
  };
  static Downloads Read(const pugi::xml_node& root, const std::string& applicationId,
                        bool landscape, const std::string& documentUrl, Ad_Configs& cfg,
                        const std::function<void(const std::string&)>& log);
};

}  // namespace rr
