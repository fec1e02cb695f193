/*
 * Translates four of the ad enumerations to their spelled names and back, with one table for each.
 * An enumerator's value is its index in the table, so the order of the strings carries the
 * mapping. nameIn reads a table by index, named searches it, and the public functions only pick
 * the table.
 */
#include "src/shared/ad_enums.h"

#include <array>

namespace rr {

namespace {

// A string left out would still compile and leave an empty entry at the end, so order and number
// must follow the enumeration: Pause is 6, the seventh string.
constexpr std::array<std::string_view, kPageTypeCount> kPageNames{
    "Menu",   "LvlSelection", "Upgrade",  "InGame", "LCPage",
    "LFPage", "Pause",        "Settings", "Store",  "Loading"};
constexpr std::array<std::string_view, kActiontypeCount> kActionNames{
    "Launch_Ad", "Menu_Play",  "LvlSelection_Play", "Upgrade_Play", "Lvl_Win",
    "Lvl_Fail",  "Pause_Home", "Pause_Click",       "LC_Next"};
constexpr std::array<std::string_view, kGameCategoryCount> kCategoryNames{
    "Driving", "Simulation", "Action", "Racing", "Casual", "Tapping", "Match3", "Other"};
constexpr std::array<std::string_view, kPublisherCount> kPublisherNames{"Harborlane", "Quillstone",
                                                                        "Tidewick"};

template <class E, std::size_t N>
std::string_view nameIn(const std::array<std::string_view, N>& names, E e) {
  // A negative value becomes a huge index here, so one upper bound turns away both -1 and 10 for a
  // page.
  auto i = static_cast<std::size_t>(e);
  return i < N ? names[i] : std::string_view{};
}

template <class E, std::size_t N>
std::optional<E> named(const std::array<std::string_view, N>& names, std::string_view name) {
  // The match is exact, case included: "Store" stops at index 8, while "store" finds nothing.
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view NameOf(PageType p) {
  return nameIn(kPageNames, p);
}
std::string_view NameOf(Actiontype a) {
  return nameIn(kActionNames, a);
}
std::string_view NameOf(GameCategory c) {
  return nameIn(kCategoryNames, c);
}
std::string_view NameOf(e_publisher p) {
  return nameIn(kPublisherNames, p);
}
std::optional<PageType> PageTypeNamed(std::string_view name) {
  return named<PageType>(kPageNames, name);
}
std::optional<Actiontype> ActiontypeNamed(std::string_view name) {
  return named<Actiontype>(kActionNames, name);
}
std::optional<GameCategory> GameCategoryNamed(std::string_view name) {
  return named<GameCategory>(kCategoryNames, name);
}
std::optional<e_publisher> PublisherNamed(std::string_view name) {
  return named<e_publisher>(kPublisherNames, name);
}

}  // namespace rr
