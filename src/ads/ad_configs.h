#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "src/shared/ad_enums.h"

namespace rr {

// Whether an action may show an interstitial. The entry's position in the array is
// what counts; CurrentAction only labels it.
struct Ad_ButtonAction {
  Actiontype CurrentAction = Actiontype::Launch_Ad;
  bool IsActive = false;
};

// Whether a page shows a banner; looked up by position like Ad_ButtonAction.
struct Ad_BannerAtPage {
  PageType CurrentPage = PageType::Menu;
  bool IsActive = false;
};

// Every setting that steers the ads. The game keeps its stored record in a data file;
// each load applies the reset on top of it, and the remote configuration overrides
// fields afterwards. Nothing is ever written back. Flags are integers compared with 1.
class Ad_Configs {
 public:
  Ad_Configs();

  std::string CurrentVersion;
  int AdDelay = 90;
  float LastAdShownTime = 0.0f;
  int IsDebugOn = 0;
  int IsAdsOn = 0;
  int IsMenuAdOn = 0;
  std::vector<int> WatchToUnlockPopList_LC;
  std::vector<int> WatchToUnlockPopList_LF;
  std::vector<int> RatingPopInLevels;
  std::vector<int> SharingPopInLevels;
  std::vector<int> GiftPopInLevels;
  std::vector<int> GiftBoxCoinsList;
  std::vector<int> WatchToUnlockPopList_LvlSelection;
  std::vector<int> WatchToUnlockPopList_Upgrade;
  std::string MenuAdImgLink;
  std::string MenuAdLinkTo;
  std::string ExitAdImgLink;
  std::string ExitAdLinkTo;
  std::string MenuAdUrl;
  std::vector<std::string> MgImgLinkList;
  std::vector<std::string> MgLinkToList;
  std::array<Ad_ButtonAction, kActiontypeCount> M_Ad_ButtonAction;
  std::array<Ad_BannerAtPage, kPageTypeCount> M_Ad_BannerAtPage;
  std::vector<int> RotationAdsList{1, 2};
  std::vector<int> RotationVideoAdsList{1, 2};
  std::vector<int> RotationBannerAdsList{1, 2};
  std::vector<int> AdPriorityList{1, 1, 1};
  int IsRwdAdBreakEnabled = 0;
  int AdStartFromlvl = 0;

  // The reset: applied on every load and when the ad manager is switched off.
  void InitValues();

  // Reads the stored record from a JSON file (fields not named keep a new record's values)
  // and applies the reset. A file that cannot be read or holds a wrong field is reported,
  // naming the file and the field, and the record falls back to a new record's values;
  // the reset runs either way. Returns false with the message in `error`.
  bool Load(const std::filesystem::path& file, std::string* error = nullptr);
  // assets/ads/ad_configs.json
  static std::filesystem::path DefaultFile();

  // Lookups by enumeration value; a value outside its enumeration is never active.
  bool ActionActive(Actiontype a) const;
  bool BannerActive(PageType p) const;

  static bool Contains(const std::vector<int>& list, int value);
};

}  // namespace rr
