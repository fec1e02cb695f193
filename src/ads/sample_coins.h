#pragma once
#include <string>

namespace engine {
class Text;
}

namespace rr {

// The sample pages' own coin counter ("MyCoins"), kept apart from the game's balance.
struct SampleCoins {
  static inline const std::string kKey = "MyCoins";
  static constexpr int kDefault = 100;
  static int Get();
  // Adds, saturating at the int range, and writes back at once.
  static void Add(int value);
  // "Coins:" and the number.
  static void Show(engine::Text* text);
};

}  // namespace rr
