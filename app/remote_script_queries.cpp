/*
 * Answers script questions about the remote configuration as plain text. A table maps each field
 * name to a small function that turns that member of Ad_Configs into a string; Config looks the
 * name up there and runs the function on the record held by AdManager, and FieldNames lists the
 * same table. XmlLoaded asks XMLReader instead. Both singletons may be absent, so they are tested
 * on each call.
 */
#include "app/remote_script_queries.h"

#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "src/ads/ad_manager.h"
#include "src/remote/xml_reader.h"

namespace rr {

namespace {

// Puts the separator before each element but the first, so {3, 5, 8} gives 3_5_8 and an empty list
// gives an empty string.
template <class T>
std::string joined(const std::vector<T>& list) {
  std::ostringstream os;
  for (size_t i = 0; i < list.size(); ++i) os << (i ? "_" : "") << list[i];
  return os.str();
}

// Reads the IsActive flag of each record in list order, so on, off, on gives 1_0_1.
template <class Records>
std::string switches(const Records& records) {
  std::string s;
  for (size_t i = 0; i < records.size(); ++i)
    s += std::string(i ? "_" : "") + (records[i].IsActive ? "1" : "0");
  return s;
}

// Stream formatting keeps at most six significant digits and drops trailing zeros: 12.5 stays
// 12.5, where std::to_string would give 12.500000.
std::string number(float f) {
  std::ostringstream os;
  os << f;
  return os.str();
}

using Field = std::function<std::string(const Ad_Configs&)>;

// The table is built on the first call and then shared. A field of the record can be queried once
// it has an entry here, and the map keeps the names sorted, which sets the order FieldNames lists
// them in.
const std::map<std::string, Field>& fields() {
  static const std::map<std::string, Field> f = {
      {"CurrentVersion", [](const Ad_Configs& c) { return c.CurrentVersion; }},
      {"AdDelay", [](const Ad_Configs& c) { return std::to_string(c.AdDelay); }},
      {"LastAdShownTime", [](const Ad_Configs& c) { return number(c.LastAdShownTime); }},
      {"IsDebugOn", [](const Ad_Configs& c) { return std::to_string(c.IsDebugOn); }},
      {"IsAdsOn", [](const Ad_Configs& c) { return std::to_string(c.IsAdsOn); }},
      {"IsMenuAdOn", [](const Ad_Configs& c) { return std::to_string(c.IsMenuAdOn); }},
      {"WatchToUnlockPopList_LC",
       [](const Ad_Configs& c) { return joined(c.WatchToUnlockPopList_LC); }},
      {"WatchToUnlockPopList_LF",
       [](const Ad_Configs& c) { return joined(c.WatchToUnlockPopList_LF); }},
      {"RatingPopInLevels", [](const Ad_Configs& c) { return joined(c.RatingPopInLevels); }},
      {"SharingPopInLevels", [](const Ad_Configs& c) { return joined(c.SharingPopInLevels); }},
      {"GiftPopInLevels", [](const Ad_Configs& c) { return joined(c.GiftPopInLevels); }},
      {"GiftBoxCoinsList", [](const Ad_Configs& c) { return joined(c.GiftBoxCoinsList); }},
      {"WatchToUnlockPopList_LvlSelection",
       [](const Ad_Configs& c) { return joined(c.WatchToUnlockPopList_LvlSelection); }},
      {"WatchToUnlockPopList_Upgrade",
       [](const Ad_Configs& c) { return joined(c.WatchToUnlockPopList_Upgrade); }},
      {"MenuAdImgLink", [](const Ad_Configs& c) { return c.MenuAdImgLink; }},
      {"MenuAdLinkTo", [](const Ad_Configs& c) { return c.MenuAdLinkTo; }},
      {"ExitAdImgLink", [](const Ad_Configs& c) { return c.ExitAdImgLink; }},
      {"ExitAdLinkTo", [](const Ad_Configs& c) { return c.ExitAdLinkTo; }},
      {"MenuAdUrl", [](const Ad_Configs& c) { return c.MenuAdUrl; }},
      {"MgImgLinkList", [](const Ad_Configs& c) { return joined(c.MgImgLinkList); }},
      {"MgLinkToList", [](const Ad_Configs& c) { return joined(c.MgLinkToList); }},
      {"M_Ad_ButtonAction", [](const Ad_Configs& c) { return switches(c.M_Ad_ButtonAction); }},
      {"M_Ad_BannerAtPage", [](const Ad_Configs& c) { return switches(c.M_Ad_BannerAtPage); }},
      {"RotationAdsList", [](const Ad_Configs& c) { return joined(c.RotationAdsList); }},
      {"RotationVideoAdsList", [](const Ad_Configs& c) { return joined(c.RotationVideoAdsList); }},
      {"RotationBannerAdsList",
       [](const Ad_Configs& c) { return joined(c.RotationBannerAdsList); }},
      {"AdPriorityList", [](const Ad_Configs& c) { return joined(c.AdPriorityList); }},
      {"IsRwdAdBreakEnabled",
       [](const Ad_Configs& c) { return std::to_string(c.IsRwdAdBreakEnabled); }},
      {"AdStartFromlvl", [](const Ad_Configs& c) { return std::to_string(c.AdStartFromlvl); }},
  };
  return f;
}

}  // namespace

std::optional<std::string> RemoteScriptQueries::Config(const std::string& field) {
  auto it = fields().find(field);
  // The name is checked before the manager, so a misspelt field is reported as unknown even when
  // there is no ad manager.
  if (it == fields().end()) return std::nullopt;
  if (!AdManager::instance) return std::string("(no ad manager)");
  return it->second(AdManager::instance->M_Ad_Configs);
}

std::string RemoteScriptQueries::XmlLoaded() {
  if (!XMLReader::Instance) return "(no reader)";
  return XMLReader::Instance->IsXmlDataLoaded ? "true" : "false";
}

std::string RemoteScriptQueries::FieldNames() {
  std::string names;
  for (const auto& [name, f] : fields()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

}  // namespace rr
