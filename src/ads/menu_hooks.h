#pragma once
#include "src/shared/ad_enums.h"

namespace rr {

// What the ad framework asks of the menu's pages and pop-ups in the folders above it. Each of
// those installs its entries when it wakes, and an entry forwards to that component's static
// instance: with the component gone, or never made, the entry does nothing.
struct MenuHooks {
  // Pop-ups the ad manager opens.
  static inline void (*OpenMenuAd)() = nullptr;
  static inline bool (*MenuAdDue)() = nullptr;
  static inline void (*CancelPendingMenuAd)() = nullptr;
  static inline void (*OpenGiftBox)() = nullptr;
  static inline void (*OpenRatePage)() = nullptr;
  static inline void (*OpenSharePage)() = nullptr;
  static inline void (*OpenCoinsAdded)(int coins, RewardDescType why) = nullptr;
  // What the menu pop-up queue waits for, and waits behind. A scene without the game's menu
  // (the framework's sample menu) has no menu to wait for.
  static inline bool (*GameMenuPresent)() = nullptr;
  static inline bool (*MainMenuShowing)() = nullptr;
  static inline bool (*ExitDialogOpen)() = nullptr;
  // A bike unlocked by a video: the garage shows it.
  static inline void (*BikeUnlocked)() = nullptr;
};

}  // namespace rr
