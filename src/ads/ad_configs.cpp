/*
 * Fills the ad settings from a JSON file and from built-in defaults. Load parses into a fresh
 * object through typed readers; the first value that does not fit throws a FieldError, which Load
 * turns into a message. On success and failure alike it then runs InitValues, which overwrites
 * most of the fields, so the file decides only those InitValues leaves alone. The two switch
 * arrays are indexed by enum value, which the constructor, the reader, InitValues and the lookups
 * rely on.
 */
#include "src/ads/ad_configs.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "src/ads/ad_log.h"

using nlohmann::json;

namespace rr {

namespace {

// Not derived from std::exception, so it needs its own handler in Load. field holds the path to
// the bad value, such as AdPriorityList[2] for a wrong third entry.
struct FieldError {
  std::string field, what;
};

[[noreturn]] void fail(const std::string& field, const std::string& what) {
  throw FieldError{field, what};
}

int readInt(const json& v, const std::string& field) {
  // A number written as 2.0 is a float to the parser and is refused here, as are true and "2".
  if (!v.is_number_integer()) fail(field, "expected a whole number");
  auto n = v.get<long long>();
  if (n < INT32_MIN || n > INT32_MAX) fail(field, "out of the 32-bit range");
  return static_cast<int>(n);
}

std::vector<int> readInts(const json& v, const std::string& field) {
  if (!v.is_array()) fail(field, "expected a list of whole numbers");
  std::vector<int> out;
  for (size_t i = 0; i < v.size(); ++i)
    out.push_back(readInt(v[i], field + "[" + std::to_string(i) + "]"));
  return out;
}

std::string readString(const json& v, const std::string& field) {
  if (!v.is_string()) fail(field, "expected a text");
  return v.get<std::string>();
}

std::vector<std::string> readStrings(const json& v, const std::string& field) {
  if (!v.is_array()) fail(field, "expected a list of texts");
  std::vector<std::string> out;
  for (size_t i = 0; i < v.size(); ++i)
    out.push_back(readString(v[i], field + "[" + std::to_string(i) + "]"));
  return out;
}

float readFloat(const json& v, const std::string& field) {
  if (!v.is_number()) fail(field, "expected a number");
  return v.get<float>();
}

// {"Lvl_Win": true, ...}: switches by name, the others stay off.
template <class Entry, class E, std::size_t N>
void readSwitches(const json& v, const std::string& field, std::array<Entry, N>& out,
                  std::optional<E> (*byName)(std::string_view), bool Entry::*flag) {
  if (!v.is_object()) fail(field, "expected an object of names and true/false");
  for (auto it = v.begin(); it != v.end(); ++it) {
    auto e = byName(it.key());
    // An unknown name fails the whole file rather than being skipped. A known one gives an enum
    // value that serves as the index below, so byName must return only values below N.
    if (!e) fail(field + "." + it.key(), "no such name");
    if (!it->is_boolean()) fail(field + "." + it.key(), "expected true or false");
    out[static_cast<std::size_t>(*e)].*flag = it->get<bool>();
  }
}

void parse(const json& root, Ad_Configs& c) {
  if (!root.is_object()) fail("(top level)", "expected an object");
  // The parser keeps an object's keys sorted, so fields are read in key order, not file order:
  // with both IsAdsOn and AdDelay wrong, AdDelay is reported. A throw leaves c partly filled,
  // which is why Load then discards it. Absent fields keep the value c came with.
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& k = it.key();
    const json& v = *it;
    if (k == "CurrentVersion")
      c.CurrentVersion = readString(v, k);
    else if (k == "AdDelay")
      c.AdDelay = readInt(v, k);
    else if (k == "LastAdShownTime")
      c.LastAdShownTime = readFloat(v, k);
    else if (k == "IsDebugOn")
      c.IsDebugOn = readInt(v, k);
    else if (k == "IsAdsOn")
      c.IsAdsOn = readInt(v, k);
    else if (k == "IsMenuAdOn")
      c.IsMenuAdOn = readInt(v, k);
    else if (k == "WatchToUnlockPopList_LC")
      c.WatchToUnlockPopList_LC = readInts(v, k);
    else if (k == "WatchToUnlockPopList_LF")
      c.WatchToUnlockPopList_LF = readInts(v, k);
    else if (k == "RatingPopInLevels")
      c.RatingPopInLevels = readInts(v, k);
    else if (k == "SharingPopInLevels")
      c.SharingPopInLevels = readInts(v, k);
    else if (k == "GiftPopInLevels")
      c.GiftPopInLevels = readInts(v, k);
    else if (k == "GiftBoxCoinsList")
      c.GiftBoxCoinsList = readInts(v, k);
    else if (k == "WatchToUnlockPopList_LvlSelection")
      c.WatchToUnlockPopList_LvlSelection = readInts(v, k);
    else if (k == "WatchToUnlockPopList_Upgrade")
      c.WatchToUnlockPopList_Upgrade = readInts(v, k);
    else if (k == "MenuAdImgLink")
      c.MenuAdImgLink = readString(v, k);
    else if (k == "MenuAdLinkTo")
      c.MenuAdLinkTo = readString(v, k);
    else if (k == "ExitAdImgLink")
      c.ExitAdImgLink = readString(v, k);
    else if (k == "ExitAdLinkTo")
      c.ExitAdLinkTo = readString(v, k);
    else if (k == "MenuAdUrl")
      c.MenuAdUrl = readString(v, k);
    else if (k == "MgImgLinkList")
      c.MgImgLinkList = readStrings(v, k);
    else if (k == "MgLinkToList")
      c.MgLinkToList = readStrings(v, k);
    else if (k == "M_Ad_ButtonAction")
      readSwitches(v, k, c.M_Ad_ButtonAction, &ActiontypeNamed, &Ad_ButtonAction::IsActive);
    else if (k == "M_Ad_BannerAtPage")
      readSwitches(v, k, c.M_Ad_BannerAtPage, &PageTypeNamed, &Ad_BannerAtPage::IsActive);
    else if (k == "RotationAdsList")
      c.RotationAdsList = readInts(v, k);
    else if (k == "RotationVideoAdsList")
      c.RotationVideoAdsList = readInts(v, k);
    else if (k == "RotationBannerAdsList")
      c.RotationBannerAdsList = readInts(v, k);
    else if (k == "AdPriorityList")
      c.AdPriorityList = readInts(v, k);
    else if (k == "IsRwdAdBreakEnabled")
      c.IsRwdAdBreakEnabled = readInt(v, k);
    else if (k == "AdStartFromlvl")
      c.AdStartFromlvl = readInt(v, k);
    else
      fail(k, "no such field");
  }
}

}  // namespace

// Each slot is labelled with the enum value equal to its index; InitValues prints these labels,
// and ActionActive and BannerActive index without searching.
Ad_Configs::Ad_Configs() {
  for (std::size_t i = 0; i < M_Ad_ButtonAction.size(); ++i)
    M_Ad_ButtonAction[i].CurrentAction = static_cast<Actiontype>(i);
  for (std::size_t i = 0; i < M_Ad_BannerAtPage.size(); ++i)
    M_Ad_BannerAtPage[i].CurrentPage = static_cast<PageType>(i);
}

// CurrentVersion, GiftBoxCoinsList, the LvlSelection and Upgrade lists, AdPriorityList and
// AdStartFromlvl are not touched here, so they outlive a reset. A new field that should return to
// a default has to be added by hand.
void Ad_Configs::InitValues() {
  AdDelay = 60;
  // The negative of AdDelay: counted from time 0 the gap is 0 - (-60) = 60, already the full
  // delay.
  LastAdShownTime = -60.0f;
  IsDebugOn = 1;
  IsAdsOn = 1;
  IsMenuAdOn = 1;
  WatchToUnlockPopList_LC.clear();
  WatchToUnlockPopList_LF.clear();
  GiftPopInLevels.clear();
  RatingPopInLevels = {2, 5};
  SharingPopInLevels = {50};
  MenuAdImgLink.clear();
  MenuAdLinkTo.clear();
  ExitAdImgLink.clear();
  ExitAdLinkTo.clear();
  MenuAdUrl.clear();
  MgImgLinkList.clear();
  MgLinkToList.clear();
  std::ostringstream actions;
  for (const auto& a : M_Ad_ButtonAction)
    actions << ' ' << NameOf(a.CurrentAction) << '=' << (a.IsActive ? 1 : 0);
  AdLog::Write("action switches before reset (", M_Ad_ButtonAction.size(), "):", actions.str());
  for (auto& a : M_Ad_ButtonAction) a.IsActive = false;
  M_Ad_ButtonAction[static_cast<std::size_t>(Actiontype::Lvl_Win)].IsActive = true;
  M_Ad_ButtonAction[static_cast<std::size_t>(Actiontype::Lvl_Fail)].IsActive = true;
  for (auto& b : M_Ad_BannerAtPage) b.IsActive = false;
  M_Ad_BannerAtPage[static_cast<std::size_t>(PageType::Pause)].IsActive = true;
  RotationAdsList = {1};
  RotationVideoAdsList = {1};
  RotationBannerAdsList = {1};
  IsRwdAdBreakEnabled = 0;
}

bool Ad_Configs::Load(const std::filesystem::path& file, std::string* error) {
  std::string fname = file.filename().string();
  std::string msg;
  Ad_Configs stored;
  std::optional<std::string> in = engine::RegularFile::Read(file, msg);
  if (in) {
    try {
      // The last two arguments make the parser throw on bad input and accept comments in the file.
      // json::parse_error derives from json::exception, so its handler must stay ahead of the
      // general one.
      parse(json::parse(*in, nullptr, true, true), stored);
    } catch (const json::parse_error& e) {
      msg = fname + ": not valid JSON (" + e.what() + ")";
    } catch (const FieldError& e) {
      msg = fname + ": " + e.field + ": " + e.what;
    } catch (const json::exception& e) {
      msg = fname + ": " + e.what();
    }
  }
  *this = msg.empty() ? stored : Ad_Configs();
  // An AdDelay of 30 in the file ends as 60 here, while an AdPriorityList from the file stays.
  // After a failure the untouched fields hold a new object's initial values, not those from before
  // the call.
  InitValues();
  if (msg.empty()) return true;
  engine::Log::Error(msg, "; the ads use their built-in defaults");
  if (error) *error = msg;
  return false;
}

std::filesystem::path Ad_Configs::DefaultFile() {
  return engine::Application::assetsPath / "ads" / "ad_configs.json";
}

bool Ad_Configs::ActionActive(Actiontype a) const {
  // The range test comes first, so a value it rejects yields false and never reaches the array
  // index.
  return InRange(a) && M_Ad_ButtonAction[static_cast<std::size_t>(a)].IsActive;
}

bool Ad_Configs::BannerActive(PageType p) const {
  return InRange(p) && M_Ad_BannerAtPage[static_cast<std::size_t>(p)].IsActive;
}

// A linear search; an empty list gives false. With {2, 5}, 5 is found and 3 is not.
bool Ad_Configs::Contains(const std::vector<int>& list, int value) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

}  // namespace rr
