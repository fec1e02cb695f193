#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace rr {

// The ad framework's vocabulary. Values are stable: PageType and Actiontype index
// the configuration's banner and action arrays, and remote documents use the numbers.

enum class PageType {
  Menu = 0,
  LvlSelection = 1,
  Upgrade = 2,
  InGame = 3,
  LCPage = 4,
  LFPage = 5,
  Pause = 6,
  Settings = 7,
  Store = 8,
  Loading = 9
};
inline constexpr std::size_t kPageTypeCount = 10;

enum class Actiontype {
  Launch_Ad = 0,
  Menu_Play = 1,
  LvlSelection_Play = 2,
  Upgrade_Play = 3,
  Lvl_Win = 4,
  Lvl_Fail = 5,
  Pause_Home = 6,
  Pause_Click = 7,
  LC_Next = 8
};
inline constexpr std::size_t kActiontypeCount = 9;

// Kinds of reward handed to the coin-adding operation.
enum class RewardType {
  WelcomeGift = 0,
  Coins = 1,
  DoubleCoins = 2,
  Resume = 3,
  WatchVideoAgain = 4,
  Gift = 5
};

// Why coins were granted; the coins-added pop-up picks its thank-you text by it.
enum class RewardDescType {
  WelcomeGift = 0,
  WatchVideo = 1,
  Sharing = 2,
  Rating = 3,
  Notification = 4,
  Gift = 5,
  Other = 6
};

enum class GameCategory {
  Driving = 0,
  Simulation = 1,
  Action = 2,
  Racing = 3,
  Casual = 4,
  Tapping = 5,
  Match3 = 6,
  Other = 7
};
inline constexpr std::size_t kGameCategoryCount = 8;

enum class e_publisher { Harborlane = 0, Quillstone = 1, Tidewick = 2 };
inline constexpr std::size_t kPublisherCount = 3;

enum class Ad_Type { Admob = 0, IronSource = 1, Network2 = 2, FB = 3 };

// Names as data files and log lines spell them; empty for a value outside the enumeration
// (a number read from a file or a remote document can be anything).
std::string_view NameOf(PageType p);
std::string_view NameOf(Actiontype a);
std::string_view NameOf(GameCategory c);
std::string_view NameOf(e_publisher p);
std::optional<PageType> PageTypeNamed(std::string_view name);
std::optional<Actiontype> ActiontypeNamed(std::string_view name);
std::optional<GameCategory> GameCategoryNamed(std::string_view name);
std::optional<e_publisher> PublisherNamed(std::string_view name);

// Whether a value, possibly cast from an outside number, lies in its enumeration.
inline bool InRange(PageType p) {
  return static_cast<std::size_t>(p) < kPageTypeCount;
}
inline bool InRange(Actiontype a) {
  return static_cast<std::size_t>(a) < kActiontypeCount;
}

}  // namespace rr
