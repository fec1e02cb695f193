/*
 * Writes one stored counter into the text on its own object, once, half a second after Start.
 * Counters saved within that half second are therefore included, later ones are not.
 */
#include "src/ads/session_n_page_nav_count_display.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"

namespace rr {

void Session_N_PageNav_CountDisplay::Start() {
  Invoke(&Session_N_PageNav_CountDisplay::ShowCount, 0.5f);
}

void Session_N_PageNav_CountDisplay::ShowCount() {
  engine::Text* text = gameObject()->GetComponent<engine::Text>();
  if (!text) return;
  using engine::PlayerPrefs;
  // The session flag wins over pageType; a missing session counter reads as 1.
  if (isSessionNavteCount) {
    text->text = "SessionCount=" + std::to_string(PlayerPrefs::GetInt("SessionCount", 1));
    return;
  }
  // Page types without a counter give a null key, which leaves the text as it was.
  const char* key = pageType == PageType::Menu           ? "MenuPageNavigationCount"
                    : pageType == PageType::LvlSelection ? "LevelsPageNavigationCount"
                    : pageType == PageType::Upgrade      ? "UpgradePageNavigationCount"
                                                         : nullptr;
  if (key) text->text = "PageNavigationCount=" + std::to_string(PlayerPrefs::GetInt(key, 0));
}

}  // namespace rr
