#pragma once
#include <string>

#include "src/shared/ad_enums.h"

namespace rr {

// The publisher's pages the framework opens: the four follow pages (the same for every
// publisher), the store's page of the publisher's games, its privacy policy, and the share
// of the game's link. Addresses come from the settings; a page without one opens nothing.
class FollowLinks {
 public:
  enum class Network { Facebook, Youtube, Twitter, Instagram };

  // Opens the network's follow page, every time, and marks it followed. True the first
  // time only: a network pays its coins once, whether or not the player follows.
  static bool Follow(Network network);
  static void ShowMoreGames(e_publisher publisher);
  static void PrivacyPolicy(e_publisher publisher);
  static void Share();

  // The stored flag of a network ("FacebookUsed"...).
  static const std::string& UsedKey(Network network);
};

}  // namespace rr
