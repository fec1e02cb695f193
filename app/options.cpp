/*
 * Turns the command line into an Options value through one table, which also supplies the help
 * text. ParseOptions looks each argument up, takes its value from after '=' or from the next
 * argument, and lets the entry's apply function check and store it. The small parsers above the
 * table accept a text only as a whole and refuse negative numbers, which leaves negative values
 * free to mark "not given". Once the arguments are read, ParseOptions checks the options against
 * each other, so their order matters only for journey and for repeated options, where the later
 * value replaces the earlier.
 */
#include "app/options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <vector>

namespace rr {

namespace {
struct Option {
  const char* name;
  const char* arg;  // nullptr for a flag
  const char* help;
  // Stores the value and returns true, or returns false to refuse it; ParseOptions then builds the
  // error from name, arg and help. Flags are handed a value they ignore.
  std::function<bool(Options&, const std::string&)> apply;
};

// Takes what strtof takes, so "1e3" is 1000, but nothing may follow the number: "5s" is refused.
// The finite check keeps out "inf" and "nan", and out is untouched on failure.
bool toFloat(const std::string& s, float& out, float max = kMaxGameSeconds) {
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // An empty text has to be tested by itself, because strtof then stops at the terminator just as
  // it does after a complete number.
  if (!end || *end != '\0' || s.empty() || !std::isfinite(v) || v < 0 || v > max) return false;
  out = v;
  return true;
}
bool toInt(const std::string& s, int& out, long max = 100000000) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // A number too large for long comes back from strtol as LONG_MAX, which the default max refuses,
  // so the cast to int does not cut anything off.
  if (!end || *end != '\0' || s.empty() || v < 0 || v > max) return false;
  out = static_cast<int>(v);
  return true;
}

// "1,5-7,20" within lo..hi, in the order given, each at most once.
bool toIntList(const std::string& s, std::vector<int>& out, int lo, int hi) {
  out.clear();
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ',')) {
    // The search starts at the second character so that a leading minus is not taken for a range:
    // "-5" goes to toInt whole and is refused there as negative. "5-7" splits into 5 and 7, while
    // "1-5-7" fails on its second half "5-7".
    auto dash = part.find('-', 1);
    int a, b;
    if (dash == std::string::npos) {
      if (!toInt(part, a)) return false;
      b = a;
    } else if (!toInt(part.substr(0, dash), a) || !toInt(part.substr(dash + 1), b) || b < a) {
      return false;
    }
    // Checked before the range is expanded, so "1-100000000" is refused without filling the list.
    if (a < lo || b > hi) return false;
    for (int v = a; v <= b; ++v) {
      // A repeat refuses the whole list rather than being dropped: "1-5,3" fails at the 3.
      if (std::find(out.begin(), out.end(), v) != out.end()) return false;
      out.push_back(v);
    }
  }
  // getline yields no empty last piece after a closing comma, so "1,5," would pass as "1,5"
  // without the look at the last character. An empty piece in the middle, as in "1,,5", already
  // fails in toInt.
  return !out.empty() && !s.empty() && s.back() != ',';
}

// Like toIntList but without ranges. The upper bound goes to toFloat as its max, so only the lower
// one is tested here; "30,60,60" is refused for the repeat.
bool toFloatList(const std::string& s, std::vector<float>& out, float lo, float hi) {
  out.clear();
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ',')) {
    float f;
    if (!toFloat(part, f, hi) || f < lo) return false;
    if (std::find(out.begin(), out.end(), f) != out.end()) return false;
    out.push_back(f);
  }
  return !out.empty() && !s.empty() && s.back() != ',';
}

// Built on the first call and kept, so the pointer ParseOptions takes to an entry stays valid. The
// order here is the order of the help. A flag returns its assignment, whose value is true, so it
// is not refused.
const std::vector<Option>& optionTable() {
  static const std::vector<Option> s = {
      {"--help", nullptr, "show this help and exit",
       [](Options& o, const std::string&) { return o.help = true; }},
      {"--version", nullptr, "print the version and exit",
       [](Options& o, const std::string&) { return o.version = true; }},
      {"--headless", nullptr, "run without a window or sound device",
       [](Options& o, const std::string&) { return o.headless = true; }},
      {"--offline", nullptr, "behave as a device without network (no downloads, no remote config)",
       [](Options& o, const std::string&) { return o.offline = true; }},
      {"--seconds", "T", "headless: stop after T seconds of game time (default 5, at most 86400)",
       [](Options& o, const std::string& v) {
         float f;
         if (!toFloat(v, f)) return false;
         o.seconds = f;
         return true;
       }},
      {"--frames", "N", "headless: stop after N frames (at most 100000000)",
       [](Options& o, const std::string& v) {
         int n;
         if (!toInt(v, n)) return false;
         o.frames = n;
         return true;
       }},
      {"--data-dir", "DIR", "keep preferences and every player file in DIR",
       [](Options& o, const std::string& v) {
         // Stored before the check, here and in similar entries; that has no effect on the caller,
         // because a refused value makes ParseOptions return no Options at all.
         o.dataDir = v;
         return !v.empty();
       }},
      {"--settings", "FILE", "read settings from FILE instead of the user's config folder",
       [](Options& o, const std::string& v) {
         o.settingsFile = v;
         return !v.empty();
       }},
      {"--scene", "NAME", "start in the named scene instead of the first one",
       [](Options& o, const std::string& v) {
         o.scene = v;
         return !v.empty();
       }},
      {"--platform", "NAME", "desktop (keyboard) or phone (on-screen buttons and tilt)",
       [](Options& o, const std::string& v) {
         o.platform = v;
         return v == "desktop" || v == "phone";
       }},
      {"--screenshot", "FILE", "write a PNG of the window after --after seconds, then exit",
       [](Options& o, const std::string& v) {
         o.screenshot = v;
         return !v.empty();
       }},
      {"--after", "SECONDS", "game time before --screenshot (default 1, at most 86400)",
       [](Options& o, const std::string& v) { return toFloat(v, o.after); }},
      {"--level", "N", "ride level N (1..20) at once",
       [](Options& o, const std::string& v) {
         // Level 0 parses but is refused, since 0 in this field means that no level was given.
         return toInt(v, o.level) && o.level >= 1 && o.level <= 20;
       }},
      {"--bike", "B", "with --level, --all-levels or --scene track: ride bike B (0..9)",
       [](Options& o, const std::string& v) { return toInt(v, o.bike) && o.bike <= 9; }},
      {"--autopilot", nullptr, "let the autopilot ride (with --level, --all-levels, or 'journey')",
       [](Options& o, const std::string&) { return o.autopilot = true; }},
      {"--all-levels", nullptr, "with --autopilot: ride levels 1..20 in turn and print a table",
       [](Options& o, const std::string&) { return o.allLevels = true; }},
      {"--levels", "N", "with --autopilot journey: play levels 1..N from the first scene",
       [](Options& o, const std::string& v) {
         return toInt(v, o.levels) && o.levels >= 1 && o.levels <= 20;
       }},
      {"--edit-level", "N", "level authoring: click the ground to drop ring markers for level N",
       [](Options& o, const std::string& v) {
         return toInt(v, o.editLevel) && o.editLevel >= 1 && o.editLevel <= 20;
       }},
      {"--list-reminders", nullptr, "print the pending reminder notifications and exit",
       [](Options& o, const std::string&) { return o.listReminders = true; }},
      {"--frame-rate", "N",
       "frames of 1/N s with physics steps accumulated as a display at N Hz would (default 60 "
       "headless, the real frame time in a window)",
       [](Options& o, const std::string& v) {
         return toFloat(v, o.frameRate) && o.frameRate >= 1.0f && o.frameRate <= 10000.0f;
       }},
      {"--fps-log", "FILE",
       "at exit write frames, time to the first frame, mean fps, 1 % low fps, the worst "
       "frame, the frames and CPU time per frame of every second to FILE",
       [](Options& o, const std::string& v) {
         o.fpsLog = v;
         return !v.empty();
       }},
      {"--max-fps", "N",
       "windowed: at most N frames per second (0 automatic: vsync, or the display's rate "
       "where vsync is not honoured; off: no limit; at most 1000)",
       [](Options& o, const std::string& v) {
         int n;
         if (v == "off") {
           // toInt refuses negative text, so -1 can come only from "off"; a given 0 is stored and
           // means automatic.
           o.maxFps = -1;
           return true;
         }
         if (!toInt(v, n, 1000)) return false;
         o.maxFps = n;
         return true;
       }},
      {"--size", "WxH",
       "the window's size in pixels, or headless the screen's that layouts and presses meet "
       "(default 1280x720; 320x200 to 16384x16384)",
       [](Options& o, const std::string& v) {
         // "1280x720" splits at index 4 into 1280 and 720. Both halves must be whole numbers, so a
         // second 'x' or a missing side is refused.
         auto x = v.find('x');
         if (x == std::string::npos) return false;
         int w, h;
         if (!toInt(v.substr(0, x), w, 16384) || !toInt(v.substr(x + 1), h, 16384)) return false;
         if (w < 320 || h < 200) return false;
         o.width = w;
         o.height = h;
         return true;
       }},
      {"--script", "FILE", "play the game from an automation script (- for standard input)",
       [](Options& o, const std::string& v) {
         o.script = v;
         return !v.empty();
       }},
      {"--bike-stats", nullptr,
       "measure every bike on the test track (speed, braking, cornering) against its bars in "
       "the garage; exit 1 when a bar is more than 0.05 off",
       [](Options& o, const std::string&) { return o.bikeStats = true; }},
      {"--sweep", nullptr,
       "ride every level on every bike with the autopilot over worker processes, print the "
       "time left per level and bike, exit 0 only when every ride completed",
       [](Options& o, const std::string&) { return o.sweep = true; }},
      {"--jobs", "N", "with --sweep: N worker processes (default: one per core, at most 256)",
       [](Options& o, const std::string& v) { return toInt(v, o.jobs, 256) && o.jobs >= 1; }},
      {"--frame-rates", "LIST",
       "with --sweep: repeat the sweep at each simulated display rate, e.g. 30,60,144,300 "
       "(default 60, or --frame-rate)",
       [](Options& o, const std::string& v) { return toFloatList(v, o.frameRates, 1, 10000); }},
      {"--report", "FILE", "with --sweep: write a self-contained HTML page of heat maps to FILE",
       [](Options& o, const std::string& v) {
         o.report = v;
         return !v.empty();
       }},
      {"--sweep-levels", "LIST", "with --sweep: only these levels, e.g. 1-5,20 (default 1-20)",
       [](Options& o, const std::string& v) { return toIntList(v, o.sweepLevels, 1, 20); }},
      {"--sweep-bikes", "LIST", "with --sweep: only these bikes, e.g. 0,9 (default every bike)",
       [](Options& o, const std::string& v) { return toIntList(v, o.sweepBikes, 0, 9); }},
      {"--band", "LOW,HIGH",
       "with --sweep: mark levels leaving less than LOW or more than HIGH % of their time "
       "(default 15,60)",
       [](Options& o, const std::string& v) {
         std::vector<float> b;
         // Exactly two rising numbers from 0 to 100 pass; "60,15" and "15,15" do not.
         if (!toFloatList(v, b, 0, 100) || b.size() != 2 || b[0] >= b[1]) return false;
         // Percent becomes a share of the clock: 15 is stored as 0.15. ParseOptions compares both
         // shares with their defaults to see whether a band was set.
         o.bandLow = b[0] / 100.0f;
         o.bandHigh = b[1] / 100.0f;
         return true;
       }},
      {"--sweep-worker", "FD", "used by --sweep: ride the levels asked on standard input",
       [](Options& o, const std::string& v) {
         // Descriptors 0, 1 and 2 are the standard streams, and the worker already reads its
         // requests from the first, so its answers need another one.
         return toInt(v, o.sweepWorker, 1024) && o.sweepWorker > 2;
       }},
      {"--seed", "N",
       "seed every random draw with N, so a run repeats the draws of another (0..2147483647; "
       "0: a fresh seed, as at every launch without it)",
       [](Options& o, const std::string& v) {
         int n;
         // The limit is raised from the default 100000000 to the whole range of int.
         if (!toInt(v, n, std::numeric_limits<int>::max())) return false;
         o.seed = n;
         return true;
       }},
  };
  return s;
}
}  // namespace

// The error has to come in empty, because the checks at the end tell success from failure by
// whether it still is. An argument that cannot be used ends parsing at once, so only the first
// problem is reported.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string value;
    bool hasInlineValue = false;
    // Only arguments beginning with "--" are split, and at the first '=', so a value may hold
    // further ones: "--data-dir=a=b" gives "a=b".
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasInlineValue = true;
    }
    // The one word accepted without dashes, and only once --autopilot has been read: "journey
    // --autopilot" fails as an unknown option.
    if (a == "journey" && o.autopilot && o.autopilotMode.empty()) {
      o.autopilotMode = "journey";
      continue;
    }
    const Option* option = nullptr;
    for (auto& s : optionTable())
      if (a == s.name) option = &s;
    if (!option) {
      error = "unknown option " + a + " (see --help)";
      return std::nullopt;
    }
    if (option->arg && !hasInlineValue) {
      if (i + 1 >= argc) {
        error = a + " needs a value " + option->arg;
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like, which lets "--script -" name standard
      // input; it also means that "--scene --headless" asks for a scene called "--headless".
      value = argv[++i];
    }
    if (!option->apply(o, value)) {
      error = "bad value for " + a + ": \"" + value + "\"; " + a + " " +
              (option->arg ? option->arg : "") + ": " + option->help;
      return std::nullopt;
    }
  }
  // Options that would be ignored in this company are refused instead.
  bool sweepOnly = o.jobs || !o.frameRates.empty() || !o.report.empty() || !o.sweepLevels.empty() ||
                   !o.sweepBikes.empty() || o.bandLow != 0.15f || o.bandHigh != 0.60f;
  // The first rule that matches sets the message, so the order decides what is reported when
  // several are broken.
  if (o.sweep && (o.autopilot || o.level || o.bike >= 0 || !o.script.empty() || !o.scene.empty() ||
                  o.editLevel))
    error = "--sweep rides by itself: leave out --autopilot, --level, --bike, --script, --scene";
  else if (sweepOnly && !o.sweep)
    error =
        "--jobs, --frame-rates, --report, --sweep-levels, --sweep-bikes and --band need --sweep";
  else if (o.autopilot && o.autopilotMode.empty() && !o.allLevels && !o.level)
    error = "--autopilot needs --level N, --all-levels or journey";
  else if (o.allLevels && !o.autopilot)
    error = "--all-levels needs --autopilot";
  else if (o.levels && o.autopilotMode != "journey")
    error = "--levels needs --autopilot journey";
  else if (o.bike >= 0 && !o.level && !o.allLevels && o.scene != "track")
    error = "--bike needs --level, --all-levels or --scene track";
  if (!error.empty()) return std::nullopt;
  return o;
}

std::string OptionsHelp() {
  std::ostringstream os;
  os << "Usage: ringrider [options]\n\nOptions:\n";
  for (auto& s : optionTable()) {
    std::string left = std::string("  ") + s.name + (s.arg ? std::string(" ") + s.arg : "");
    // Pads the left part to 24 characters so the help texts line up: "  --bike B" has 10 and gets
    // 14 spaces. A left part of 24 or more would still get one.
    os << left << std::string(left.size() < 24 ? 24 - left.size() : 1, ' ') << s.help << "\n";
  }
  return os.str();
}

}  // namespace rr
