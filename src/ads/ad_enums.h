#pragma once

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

enum class e_publisher { Harborlane = 0, Quillstone = 1, Tidewick = 2 };

enum class Ad_Type { Admob = 0, IronSource = 1, Network2 = 2, FB = 3 };

}  // namespace rr
