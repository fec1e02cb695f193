#pragma once
#include <string>

namespace rr {

// Each level's best completion time and its stars, kept in the preference store.
// Stars live in "LevelStarsA", one character "0".."3" per level, so the string keeps
// the shape it is seeded with.
class BestTimes {
 public:
  // Seconds of the best completed ride, 0 when the level was never completed.
  static float Best(int level);
  // Stores the ride when it beats the best (or is the first); returns whether it did.
  static bool Record(int level, float seconds);

  // Stars for the time left: three at 40 % of the level's time or more, two at 25 %,
  // one otherwise.
  static int StarsFor(float timeLeft, float levelTime);
  static int Stars(int level);
  // Keeps the better of the stored and the given stars.
  static void RecordStars(int level, int stars);

  // "m:ss.t", the way the pages show a ride.
  static std::string Format(float seconds);
  static std::string KeyFor(int level);
};

}  // namespace rr
