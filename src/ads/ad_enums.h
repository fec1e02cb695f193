#pragma once

namespace rr {

// Kinds of reward handed to the coin-adding operation. Values are stable: the
// framework's configuration and pop-ups refer to them by number.
enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4, Gift = 5 };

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

}  // namespace rr
