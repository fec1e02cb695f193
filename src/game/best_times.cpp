/*
 * Keeps ride records in the preference store, with one key per level for times and one shared
 * string for stars, so storing stars means reading the string, changing a character and writing it
 * back. Levels count from 1; outside the range, reads give 0 and writes do nothing. Damaged values
 * also read as 0, which lets the next valid ride replace them.
 */
#include "src/game/best_times.h"

#include <cmath>
#include <cstdio>

#include "engine/prefs/player_prefs.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

using engine::PlayerPrefs;

namespace {
bool inRange(int level) {
  return level >= 1 && level <= MyGamePrefs::kLevelCount;
}
}  // namespace

std::string BestTimes::KeyFor(int level) {
  return "BestTimeA_" + std::to_string(level);
}

float BestTimes::Best(int level) {
  if (!inRange(level)) return 0.0f;
  float t = PlayerPrefs::GetFloat(KeyFor(level), 0.0f);
  return std::isfinite(t) && t > 0.0f ? t : 0.0f;
}

bool BestTimes::Record(int level, float seconds) {
  if (!inRange(level) || !std::isfinite(seconds) || seconds <= 0.0f) return false;
  float best = Best(level);
  // A best of 0 means no record, so a first ride passes; an equal time is not a new best.
  if (best > 0.0f && seconds >= best) return false;
  PlayerPrefs::SetFloat(KeyFor(level), seconds);
  return true;
}

int BestTimes::StarsFor(float timeLeft, float levelTime) {
  // The negated test also catches a NaN levelTime. With 30 s left of 120 the share is 0.25, which
  // earns two stars.
  if (!(levelTime > 0.0f) || !std::isfinite(timeLeft)) return 1;
  float share = timeLeft / levelTime;
  if (share >= 0.40f) return 3;
  if (share >= 0.25f) return 2;
  return 1;
}

int BestTimes::Stars(int level) {
  if (!inRange(level)) return 0;
  std::string s = PlayerPrefs::GetString(MyGamePrefs::LevelStars, MyGamePrefs::kDefaultLevelStars);
  size_t i = static_cast<size_t>(level - 1);
  if (i >= s.size() || s[i] < '0' || s[i] > '3') return 0;
  return s[i] - '0';
}

void BestTimes::RecordStars(int level, int stars) {
  if (!inRange(level) || stars < 1 || stars > 3 || stars <= Stars(level)) return;
  std::string s = PlayerPrefs::GetString(MyGamePrefs::LevelStars, MyGamePrefs::kDefaultLevelStars);
  // A short or damaged string is mended to its full length, one place per level.
  s.resize(MyGamePrefs::kLevelCount, '0');
  for (char& c : s)
    if (c < '0' || c > '3') c = '0';
  s[static_cast<size_t>(level - 1)] = static_cast<char>('0' + stars);
  PlayerPrefs::SetString(MyGamePrefs::LevelStars, s);
}

std::string BestTimes::Format(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // Rounding to tenths before splitting carries into the minutes: 59.96 s becomes 600 tenths and
  // prints as 1:00.0, not 0:60.0.
  int tenths = static_cast<int>(std::round(seconds * 10.0f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return buf;
}

}  // namespace rr
