/*
 * Helpers that turn script text into checked values, look things up in the running game and move
 * it forward. split() cuts a line into words, and the parsers below it turn single words into
 * numbers within limits. findPath() walks the object tree, while framesUntil() and runFrames()
 * advance the game through GameApp::Frame(). Problems are thrown as Failure, with code 2 for bad
 * script text and code 1 when the game lacks the object or has ended. The functions keep no state
 * between calls.
 */
#include "app/script_support.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "app/ad_script_commands.h"
#include "app/autopilot.h"
#include "app/button_presser.h"
#include "app/game_app.h"
#include "app/options.h"
#include "app/remote_script_queries.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/math/float_text.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/address_opener.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/window.h"
#include "engine/services/analytics_app.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "src/game/collision_handler.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/rewards/date_controller.h"
#include "src/ui/toast_handler.h"

using namespace engine;

namespace rr::script {

// The words of a line. A word in double quotes keeps its blanks ("Main Camera",
// "left shift"); inside quotes \" is a quote and \\ a backslash. `comment` tells
// whether the line is a comment (an unquoted first word starting with #).
std::vector<std::string> split(const std::string& line, bool& comment, std::vector<bool>& quoted) {
  std::vector<std::string> out;
  quoted.clear();
  comment = false;
  size_t i = 0;
  // Each round skips blanks and reads one word. The casts to unsigned char matter because
  // isspace() is undefined for negative values, which non-ASCII bytes can be.
  while (true) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    // Runs parallel to the returned words, one flag for each, so a caller can tell "5" in quotes
    // from a bare 5.
    quoted.push_back(line[i] == '"');
    if (line[i] == '"') {
      size_t start = i++;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Just these two pairs are shortened; a backslash before any other character stays, so
        // "a\b" keeps all three characters.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        word += c;
      }
      if (!closed) throw Failure{2, "unclosed quote from column " + std::to_string(start + 1)};
      // i is already past the closing quote, so as a column counted from 1 it names the quote
      // itself: for "ab"c it is 4.
      if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
        throw Failure{2, "a blank must follow the closing quote at column " + std::to_string(i)};
    } else {
      // A # after the first word, or inside quotes, is ordinary text. The flag pushed above for
      // this word is cleared again, so both lists come back empty.
      if (out.empty() && line[i] == '#') {
        comment = true;
        quoted.clear();
        return {};
      }
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
        if (line[i] == '"')
          throw Failure{2, "a quote inside a word at column " + std::to_string(i + 1) +
                               " (quote the whole word)"};
        word += line[i++];
      }
    }
    // Also reached for "", so an empty quoted word is kept as an argument.
    out.push_back(std::move(word));
  }
  return out;
}

// Puts one blank between words, whatever the line had. A `from` past the end gives an empty
// string.
std::string joinFrom(const std::vector<std::string>& w, size_t from) {
  std::string s;
  for (size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
  return s;
}

float number(const std::string& s, const char* what) {
  char* end = nullptr;
  // strtof() sets errno on a range error but does not clear it, so an old ERANGE would make a good
  // number fail.
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  // The whole word must be a number: "3x" leaves *end non-zero. "nan", "inf" and an overflow such
  // as 1e50 fail the finite test; an underflow such as 1e-50 gets past it and is caught by errno
  // below.
  if (s.empty() || *end || !std::isfinite(v))
    throw Failure{2, std::string("bad ") + what + " \"" + s + "\""};
  // Too small for a float as well as too large: the store would keep something else.
  if (errno == ERANGE)
    throw Failure{2, std::string(what) + " \"" + s + "\" is outside the float range"};
  return v;
}

float seconds(const std::string& s, const char* what) {
  float v = number(s, what);
  if (v < 0) throw Failure{2, std::string(what) + " \"" + s + "\" is negative"};
  if (v > kMaxGameSeconds)
    throw Failure{2, std::string(what) + " \"" + s + "\" is more than " +
                         std::to_string(static_cast<int>(kMaxGameSeconds)) +
                         " s (a day of game time)"};
  return v;
}

int frameCount(const std::string& s) {
  float n = number(s, "frame count");
  // Parsed as a float, so "1e3" and "2.0" are accepted while "2.5" is not. The limits are tested
  // before the cast, since a float outside the int range has no defined conversion.
  if (n < 0 || n != std::floor(n)) throw Failure{2, "bad frame count \"" + s + "\""};
  if (n > kMaxFrames)
    throw Failure{2, "frame count \"" + s + "\" is more than " + std::to_string(kMaxFrames) +
                         " (a day at 60 frames a second)"};
  return static_cast<int>(n);
}

// A whole decimal number that fits the store's 32-bit integers.
int integer(const std::string& s) {
  int v = 0;
  // from_chars() does not accept a leading plus, so it is stepped over.
  const char* first = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
  const char* last = s.data() + s.size();
  auto [end, ec] = std::from_chars(first, last, v);
  // Tested first so that 2147483648 gets the range message instead of "bad int". For "12ab"
  // parsing stops at the a, so end != last rejects it below.
  if (ec == std::errc::result_out_of_range)
    throw Failure{2, "int \"" + s + "\" is outside -2147483648..2147483647"};
  if (s.empty() || first == last || ec != std::errc() || end != last)
    throw Failure{2, "bad int \"" + s + "\""};
  return v;
}

// n counts all words of the line, the command included, not just its arguments.
void need(const std::vector<std::string>& w, size_t n, const char* usage) {
  if (w.size() < n) throw Failure{2, std::string("usage: ") + usage};
}

// "Root/Child/Grandchild" from the roots of the loaded scenes, inactive ones too.
GameObject* findPath(const std::string& path) {
  // Empty parts are dropped, so "/Root//Child/" means the same as "Root/Child".
  std::vector<std::string> parts;
  std::string part;
  for (std::istringstream is(path); std::getline(is, part, '/');)
    if (!part.empty()) parts.push_back(part);
  if (parts.empty()) throw Failure{2, "empty path"};
  GameObject* cur = nullptr;
  World& w = World::get();
  // The active scene comes before the persistent one and the first match is kept. Roots already
  // marked for destruction are skipped, so they cannot hide a live one of the same name.
  for (Scene* s : {w.activeScene(), w.persistentScene()})
    for (GameObject* root : s->GetRootGameObjects())
      if (!cur && root->name == parts[0] && !root->destroyRequested()) cur = root;
  if (!cur) throw Failure{1, "no object \"" + parts[0] + "\" at the root of the scene"};
  // Collects the part of the path that was resolved, so the message can say where the search
  // stopped.
  std::string found = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) {
    Transform* next = cur->transform()->Find(parts[i]);
    if (!next) throw Failure{1, "\"" + found + "\" has no child \"" + parts[i] + "\""};
    cur = next->gameObject();
    found += "/" + parts[i];
  }
  return cur;
}

// Frames until the condition holds or the game time runs out (unscaled, so a
// paused game cannot hang a script).
bool framesUntil(const std::function<bool()>& cond, float timeout) {
  // The condition is tested before the clock, so one that already holds costs no frame, and one
  // that comes true in the last frame still counts. A timeout of 0 tests once and runs nothing.
  float end = Time::unscaledTime + timeout;
  while (!cond()) {
    if (Time::unscaledTime >= end) return false;
    if (!GameApp::Frame()) throw Failure{1, "the game ended"};
  }
  return true;
}

// Zero or a negative count runs nothing.
void runFrames(int n) {
  for (int i = 0; i < n; ++i)
    if (!GameApp::Frame()) throw Failure{1, "the game ended"};
}

// The scale of the first canvas without a parent; nested canvases are passed over, and 1 is used
// when there is no root canvas.
float canvasScale() {
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (!c->transform()->parent()) return c->scaleFactor();
  return 1.0f;
}

// The shortest text that reads back as the same float.
std::string fmt(float v) {
  return ShortestFloatText(v);
}

// These names are what the `state` query returns, so scripts depend on their spelling. A value
// outside the cases gives "?".
const char* stateName(e_GameState s) {
  switch (s) {
    case e_GameState::GamePlay:
      return "GamePlay";
    case e_GameState::Pause:
      return "Pause";
    case e_GameState::LC:
      return "LC";
    case e_GameState::LF:
      return "LF";
    case e_GameState::Revive:
      return "Revive";
  }
  return "?";
}

// `s` must not be null, but its clip may be. The placeholder can be matched like a name: sound
// PATH "(no clip)".
std::string clipName(const AudioSource* s) {
  return s->clip ? s->clip->name() : "(no clip)";
}

}  // namespace rr::script
