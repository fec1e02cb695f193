/*
 * Keeps a coin count in the player preferences, with no copy in memory, so each read sees the
 * stored value.
 */
#include "src/ads/sample_coins.h"

#include <cstdint>
#include <limits>

#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"

namespace rr {

using engine::PlayerPrefs;

int SampleCoins::Get() {
  return PlayerPrefs::GetInt(kKey, kDefault);
}

void SampleCoins::Add(int value) {
  // Summed in 64 bits so it cannot overflow before clamping: 2147483000 plus 1000 gives
  // 2147484000, stored as 2147483647.
  int64_t sum = static_cast<int64_t>(Get()) + value;
  if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) sum = std::numeric_limits<int>::min();
  PlayerPrefs::SetInt(kKey, static_cast<int>(sum));
}

void SampleCoins::Show(engine::Text* text) {
  if (text) text->text = "Coins:" + std::to_string(Get());
}

}  // namespace rr
