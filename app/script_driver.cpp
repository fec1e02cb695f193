/*
 * Runs a text script against the live game, one command a line: each line is split into words,
 * carried out by execute, and printed with its result. Commands act through scripted input and the
 * game's own objects, and those that wait run frames until a condition holds or a timeout passes.
 * Any of them can throw a Failure, whose code is 1 when the game did not do as asked and 2 when
 * the script itself is wrong; the first one ends the run and becomes the status returned. Log
 * lines and held input outlive a single command, so Run owns them and passes them to execute by
 * reference.
 */
#include "app/script_driver.h"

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
#include "app/remote_script_queries.h"
#include "app/script_queries.h"
#include "app/script_support.h"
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

namespace rr {

using namespace script;

namespace {

// The sink that Run installs appends to the lines, and `log until` takes them off the front; both
// lock the mutex around each access.
struct LogWatch {
  std::mutex mutex;
  std::deque<std::string> lines;  // since the last `log until`
  int sink = 0;
};

// What the script holds through the input path between lines.
struct Held {
  // The two axes RingPilot sets are in the set from the start, so a scene load clears them even
  // when no `axis` command named them.
  std::set<std::string> axes{"Horizontal", "Vertical"};
  // Fingers on buttons, by button name: the finger and where it went down.
  std::map<std::string, std::pair<int, Vector2>> touches;
};

// An unknown name is a mistake in the script, hence code 2.
KeyCode key(const std::string& name) {
  auto k = KeyCodeFromName(name);
  if (!k) throw Failure{2, "unknown key \"" + name + "\""};
  return *k;
}

// Whether a query's value meets an expectation: the same text, or with an operator
// (> >= < <=) a number on the right side of it.
bool meets(const std::string& actual, const std::string& op, const std::string& expected) {
  // Without an operator the texts must be identical, so "1.0" does not meet "1"; write two
  // comparisons with >= and <= to compare as numbers.
  if (op.empty()) return actual == expected;
  float want = number(expected, "number");
  char* end = nullptr;
  float got = std::strtof(actual.c_str(), &end);
  // strtof stops at the first character it cannot use, so anything left at `end` means the value
  // was not purely a number: "12 m" fails here. An empty text leaves nothing over either, which is
  // why it is tested separately.
  if (actual.empty() || *end) throw Failure{1, "\"" + actual + "\" is not a number"};
  if (op == ">") return got > want;
  if (op == ">=") return got >= want;
  if (op == "<") return got < want;
  // Reached for <= alone, as callers pass only operators that isOperator accepts.
  return got <= want;
}

bool isOperator(const std::string& w) {
  return w == ">" || w == ">=" || w == "<" || w == "<=";
}

// The value a query shows now, or nothing while its object or session is not there.
std::optional<std::string> peek(const std::vector<std::string>& w, size_t at) {
  // Code 2 is passed on so that a wrongly written query ends the wait at once; other failures
  // become "nothing yet", and the caller can ask again next frame.
  try {
    size_t used = 0;
    return query(w, at, used);
  } catch (const Failure& f) {
    if (f.code == 2) throw;
    return std::nullopt;
  }
}

// One command; returns its result text. `quoted` tells which words were in quotes
// (a quoted "not" or ">" is a value, not a keyword).
std::string execute(const std::vector<std::string>& w, const std::vector<bool>& quoted,
                    LogWatch& logs, Held& held) {
  // There is a first word to read because Run skips lines that split into none.
  const std::string& cmd = w[0];
  if (cmd == "wait") {
    need(w, 2, "wait SECONDS");
    float s = seconds(w[1], "seconds");
    // Waits in game time, which stands still at time scale 0. The second argument to framesUntil
    // is the way out of that: `wait 5` gives up at 5 * 4 + 10 = 30. The small tolerance keeps
    // float rounding from costing an extra frame.
    float end = Time::time + s;
    if (!framesUntil([&] { return Time::time + 1e-6f >= end; }, s * 4 + 10))
      throw Failure{1, "game time did not advance (time scale " + fmt(Time::timeScale) + ")"};
    return "ok";
  }
  if (cmd == "frames") {
    need(w, 2, "frames N");
    runFrames(frameCount(w[1]));
    return "ok";
  }
  if (cmd == "until") {
    const char* usage =
        "until scene NAME [T] | until active PATH [T] | until text PATH VALUE [T] | "
        "until state NAME [T]";
    need(w, 3, usage);
    // Words that follow the kind: a path and a value for text, a single name for the others. In
    // `until text Score 10 5`, args is 2, so the wanted value is w[3] and the timeout w[4]; a
    // sixth word is a usage error, so a value with spaces needs quotes.
    size_t args = w[1] == "text" ? 2 : 1;
    if (w[1] != "scene" && w[1] != "active" && w[1] != "text" && w[1] != "state")
      throw Failure{2, "until takes scene, active, text or state"};
    need(w, 2 + args, usage);
    if (w.size() > 3 + args) throw Failure{2, std::string("usage: ") + usage};
    float timeout = w.size() > 2 + args ? seconds(w[2 + args], "timeout") : 10.0f;
    const std::string& want = w[1 + args];
    // The query behind the condition: "text PATH" takes two words, "state" one. The scene and
    // active kinds do not use it.
    std::vector<std::string> q(w.begin() + 1, w.begin() + (w[1] == "text" ? 3 : 2));
    std::function<bool()> cond;
    // Keeps the latest value seen, so that a timeout can tell what was there instead of the wanted
    // one.
    std::string last = "(nothing)";
    if (w[1] == "scene") {
      cond = [&] { return SceneManager::GetActiveScene().name == want; };
    } else if (w[1] == "active") {
      cond = [&] {
        // An object that does not exist yet gives no value, which counts as not active, so the
        // wait goes on until it appears.
        auto v = peek({"active", want}, 0);
        return v && *v == "true";
      };
    } else {
      cond = [&] {
        auto v = peek(q, 0);
        if (v) last = *v;
        return v && *v == want;
      };
    }
    if (!framesUntil(cond, timeout)) {
      std::string shown = w[1] == "text" || w[1] == "state" ? " (last \"" + last + "\")" : "";
      throw Failure{1, "timed out after " + fmt(timeout) + " s" + shown};
    }
    return "ok";
  }
  if (cmd == "press" || cmd == "hold") {
    need(w, cmd == "hold" ? 3 : 2, cmd == "hold" ? "hold NAME SECONDS" : "press NAME [TIMEOUT]");
    // Seconds to keep the button down, 0 for a plain press. Inside this block the name hides the
    // Held parameter.
    float held = cmd == "hold" ? seconds(w[2], "seconds") : 0.0f;
    // A page may still be animating in: give the button a moment to become pressable.
    float patience = cmd == "press" && w.size() > 2 ? seconds(w[2], "timeout") : 3.0f;
    std::string why;
    if (!ButtonPresser::Press(w[1], patience, why, held)) throw Failure{1, why};
    return "ok";
  }
  if (cmd == "tap") {
    need(w, 3, "tap X Y");
    // Script coordinates are multiplied by the canvas scale before they go in as input: at a scale
    // of 2, `tap 100 50` lands at (200, 100).
    float s = canvasScale();
    Vector2 at{number(w[1], "x") * s, number(w[2], "y") * s};
    ScriptedInput::tap(at);
    runFrames(2);
    return "ok";
  }
  if (cmd == "key") {
    need(w, 3, "key down|up|press KEY");
    KeyCode k = key(w[2]);
    if (w[1] == "down")
      ScriptedInput::holdKey(k);
    else if (w[1] == "up")
      ScriptedInput::releaseKey(k);
    else if (w[1] == "press")
      ScriptedInput::pressKey(k);
    else
      throw Failure{2, "key takes down, up or press"};
    // A press is a down and an up, so it is given two frames where a single change gets one.
    runFrames(w[1] == "press" ? 2 : 1);
    return "ok";
  }
  if (cmd == "pad") {
    need(w, 2, "pad connect|disconnect|down|up|press BUTTON|axis AXIS VALUE");
    const std::string& what = w[1];
    if (what == "connect") {
      ScriptedInput::padConnect();
    } else if (what == "disconnect") {
      ScriptedInput::padDisconnect();
    } else if (what == "axis") {
      need(w, 4, "pad axis leftx|lefty|rightx|righty|lefttrigger|righttrigger VALUE");
      // The index found here is cast straight to PadAxis, so these names must stay in the order of
      // that enum.
      static const char* axes[] = {"leftx",  "lefty",       "rightx",
                                   "righty", "lefttrigger", "righttrigger"};
      int a = -1;
      for (int i = 0; i < 6; ++i)
        if (w[2] == axes[i]) a = i;
      if (a < 0) throw Failure{2, "no pad axis \"" + w[2] + "\""};
      ScriptedInput::padAxis(static_cast<PadAxis>(a), number(w[3], "axis value"));
    } else if (what == "down" || what == "up" || what == "press") {
      need(w, 3, "pad down|up|press BUTTON");
      PadButton b = Gamepad::ButtonFromName(w[2]);
      // Count doubles as the answer for a name that is no button, so it must be caught before it
      // reaches the input.
      if (b == PadButton::Count) throw Failure{2, "no pad button \"" + w[2] + "\""};
      if (what == "down") ScriptedInput::padHold(b);
      if (what == "up") ScriptedInput::padRelease(b);
      if (what == "press") ScriptedInput::padPress(b);
    } else {
      throw Failure{2, "pad takes connect, disconnect, down, up, press or axis"};
    }
    runFrames(what == "press" ? 2 : 1);
    return "ok";
  }
  if (cmd == "axis") {
    need(w, 3, "axis NAME VALUE");
    // Runs no frame itself: several `axis` lines in a row therefore take effect together, once a
    // later command runs frames. The name is remembered so that the next scene load clears the
    // axis.
    ScriptedInput::setAxis(w[1], number(w[2], "axis value"));
    held.axes.insert(w[1]);
    return "ok";
  }
  if (cmd == "platform") {
    need(w, 2, "platform phone|desktop");
    if (w[1] != "phone" && w[1] != "desktop") throw Failure{2, "platform takes phone or desktop"};
    Application::platform = w[1] == "phone" ? RuntimePlatform::Android : RuntimePlatform::Desktop;
    if (Application::platform == RuntimePlatform::Android) Input::OpenAccelerometer();
    runFrames(1);
    return "ok";
  }
  if (cmd == "touch") {
    need(w, 3, "touch down|up NAME");
    const std::string& name = w[2];
    if (w[1] == "down") {
      // Fingers are kept by button name, so a second one on the same button would overwrite the
      // first and leave no way to lift it.
      if (held.touches.count(name)) throw Failure{1, "a finger is already on " + name};
      Vector2 at;
      std::string why;
      if (!ButtonPresser::Pressable(name, at, why)) throw Failure{1, why};
      // The lowest finger not already down.
      auto taken = [&](int f) {
        for (auto& [n, t] : held.touches)
          if (t.first == f) return true;
        return false;
      };
      // With fingers 0 and 2 down this picks 1; with none down it picks 0.
      int finger = 0;
      while (taken(finger)) ++finger;
      held.touches[name] = {finger, at};
      ScriptedInput::pointerDown(at, finger);
    } else if (w[1] == "up") {
      auto it = held.touches.find(name);
      if (it == held.touches.end()) throw Failure{1, "no finger is on " + name};
      // Lifts the finger at the point where it went down, not where the button is now, so a button
      // that has moved or gone since does not matter.
      ScriptedInput::pointerUp(it->second.second, it->second.first);
      held.touches.erase(it);
    } else {
      throw Failure{2, "touch takes down or up"};
    }
    runFrames(1);
    return "ok";
  }
  if (cmd == "tilt") {
    // The script gives the x part only; y and z are fixed at 0 and -1. Like `axis`, this runs no
    // frame of its own.
    need(w, 2, "tilt X | tilt off");
    if (w[1] == "off")
      ScriptedInput::clearAcceleration();
    else
      ScriptedInput::setAcceleration({number(w[1], "tilt"), 0.0f, -1.0f});
    return "ok";
  }
  if (cmd == "ride") {
    const char* usage = "ride [T] | ride until rings|coins N [T]";
    // The autopilot hands over once the ride has passed that many rings or coins.
    std::function<bool()> stop;
    // Index of the optional timeout: 1 in `ride 60`, 4 in `ride until rings 3 60`. Words beyond it
    // are a usage error.
    size_t t = 1;
    if (w.size() > 1 && w[1] == "until") {
      need(w, 4, usage);
      if (w[2] != "rings" && w[2] != "coins") throw Failure{2, "ride until takes rings or coins"};
      float n = number(w[3], "count");
      bool rings = w[2] == "rings";
      // Captures by value because the function is called after this block, and with it `n` and
      // `rings`, has ended. A missing handler counts as not there yet.
      stop = [rings, n] {
        if (rings)
          return CollisionHandler::_instance &&
                 static_cast<float>(CollisionHandler::_instance->CheckPoints_Count) >= n;
        return InGameUIHandler::_instance &&
               static_cast<float>(InGameUIHandler::_instance->_iCoinCollectedCount) >= n;
      };
      t = 4;
    }
    if (w.size() > t + 1) throw Failure{2, std::string("usage: ") + usage};
    float timeout = w.size() > t ? seconds(w[t], "timeout") : 300.0f;
    if (!GameManager::_instance) throw Failure{1, "not in a ride"};
    // The ride is told to stop either when the count is reached or when this moment passes, so a
    // hand-over alone does not tell which of the two happened.
    float end = Time::unscaledTime + timeout;
    RideResult r = RideCurrentLevel([] { return GameApp::Frame(); },
                                    [&] { return (stop && stop()) || Time::unscaledTime >= end; });
    // Hence stop() is asked again after the ride: a hand-over with the count still short was the
    // timeout, and fails.
    if (stop) {
      // Taking the last ring ends the ride before its outcome page: a hand-over too.
      bool handedOver = r.handedOver || (r.completed && stop());
      if (!handedOver || !stop()) throw Failure{1, "no hand-over: " + DescribeRide(r)};
      return DescribeRide(r);
    }
    // With no count to reach, only the timeout can have caused a hand-over.
    if (r.handedOver) throw Failure{1, "no outcome after " + fmt(timeout) + " s"};
    // On to the outcome page, and long enough for it to finish coming in.
    auto decided = [] {
      // A game manager that has gone counts as decided, so leaving the level does not hang the
      // wait.
      GameManager* gm = GameManager::_instance.get();
      return !gm || gm->m_GameState != e_GameState::GamePlay;
    };
    // The wait for the outcome gets the full timeout afresh, on top of what the ride used.
    if (!framesUntil(decided, timeout)) throw Failure{1, "no outcome after " + fmt(timeout) + " s"};
    // Measured in unscaled time, so it passes even if the game is paused on the outcome page. The
    // result is ignored: this is only a pause, not a check.
    float settle = Time::unscaledTime + 1.0f;
    framesUntil([&] { return Time::unscaledTime >= settle; }, 2.0f);
    return DescribeRide(r);
  }
  // `prefs get` is a query and falls through to the query branch near the end.
  if (cmd == "prefs" && w.size() > 1 && w[1] != "get") {
    if (w[1] == "delete") {
      need(w, 3, "prefs delete KEY");
      PlayerPrefs::DeleteKey(w[2]);
      return "ok";
    }
    if (w[1] != "set") throw Failure{2, "prefs takes get, set or delete"};
    need(w, 5, "prefs set int|float|string KEY VALUE");
    const std::string& type = w[2];
    // Everything from the fifth word on is the value, so a string with spaces needs no quotes.
    std::string value = joinFrom(w, 4);
    if (type == "int") {
      PlayerPrefs::SetInt(w[3], integer(value));
    } else if (type == "float") {
      PlayerPrefs::SetFloat(w[3], number(value, "float"));
    } else if (type == "string") {
      PlayerPrefs::SetString(w[3], value);
    } else {
      throw Failure{2, "prefs set takes int, float or string"};
    }
    return "ok";
  }
  if (cmd == "clock") {
    need(w, 3, "clock advance DURATION (e.g. 25h, 90m, 30s, 2d)");
    if (w[1] != "advance") throw Failure{2, "clock takes advance"};
    const std::string& d = w[2];
    static const std::pair<char, double> units[] = {{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
    // Stays 0 when the last character is no known unit, so a bare "25" is refused. "90m" gives 90
    // * 60 = 5400 seconds.
    double scale = 0;
    for (auto [u, secs] : units)
      if (!d.empty() && d.back() == u) scale = secs;
    if (scale == 0) throw Failure{2, "bad duration \"" + d + "\" (a number and s, m, h or d)"};
    double seconds = number(d.substr(0, d.size() - 1), "duration") * scale;
    // Within the calendar the stored moments cover.
    if (std::fabs(seconds) > 3e11) throw Failure{2, "duration \"" + d + "\" is beyond 9999 years"};
    // The range check has to come first, because duration_cast does none of its own.
    DateController::MoveClock(std::chrono::duration_cast<DateController::TimeSpan>(
        std::chrono::duration<double>(seconds)));
    return "ok";
  }
  if (cmd == "log") {
    need(w, 2, "log on|off | log until TEXT [TIMEOUT]");
    if (w[1] == "on" || w[1] == "off") {
      // Lasts until the script ends, when Run puts back the earlier setting.
      Log::setEcho(w[1] == "on");
      return "ok";
    }
    if (w[1] != "until") throw Failure{2, "log takes on, off or until"};
    need(w, 3, "log until TEXT [TIMEOUT]");
    float timeout = 10.0f;
    size_t textEnd = w.size();
    // A last word that reads as a finite number is the timeout, provided some text comes before
    // it: `log until lap 3` looks for "lap" for 3 seconds, and `log until lap 3 10` for "lap 3"
    // for 10. Quotes make no difference here. The finite test keeps words such as "nan", which
    // strtof accepts, as text.
    if (w.size() > 3) {
      char* end = nullptr;
      float t = std::strtof(w.back().c_str(), &end);
      if (*end == '\0' && std::isfinite(t)) {
        timeout = seconds(w.back(), "timeout");
        textEnd = w.size() - 1;
      }
    }
    std::string text;
    for (size_t i = 2; i < textEnd; ++i) text += (i > 2 ? " " : "") + w[i];
    // Takes lines off up to and including the match, so the next `log until` sees only what came
    // after it, while a line logged during earlier commands still counts. The lock is released
    // before each frame runs; held across one, it would block the sink as soon as the frame logged
    // something.
    auto seen = [&] {
      std::lock_guard<std::mutex> lock(logs.mutex);
      while (!logs.lines.empty()) {
        bool hit = logs.lines.front().find(text) != std::string::npos;
        logs.lines.pop_front();
        if (hit) return true;
      }
      return false;
    };
    if (!framesUntil(seen, timeout)) throw Failure{1, "no log line with \"" + text + "\""};
    return "ok";
  }
  if (cmd == "screenshot") {
    need(w, 2, "screenshot FILE");
    if (!Window::isOpen()) throw Failure{1, "screenshots need a window (run without --headless)"};
    if (!Window::SaveScreenshot(w[1])) throw Failure{1, "could not write " + w[1]};
    return "ok";
  }
  if (cmd == "expect") {
    const char* usage = "expect [not] QUERY... [> >= < <=] VALUE | expect unpressable NAME";
    need(w, 2, usage);
    size_t q = 1;
    bool negate = w[1] == "not" && !quoted[1];
    // The increment also moves q past "not" for the rest of the command.
    if (negate) need(w, ++q + 1, usage);
    if (w[q] == "unpressable" && !quoted[q]) {
      if (negate) throw Failure{2, "\"expect not unpressable\": press the button instead"};
      need(w, q + 2, "expect unpressable NAME");
      if (w.size() > q + 2) throw Failure{2, "usage: expect unpressable NAME"};
      Vector2 at;
      std::string why;
      if (ButtonPresser::Pressable(w[q + 1], at, why))
        throw Failure{1, w[q + 1] + " can be pressed"};
      return "= unpressable: " + why;
    }
    if (!isQuery(w[q])) throw Failure{2, "expect goes before a query, not \"" + w[q] + "\""};
    size_t used = 0;
    // The query reports how many words it took, and the expectation starts after them. In `expect
    // text Score >= 10` q is 1 and the query takes 2, so v is 3, the operator is ">=" and "10" is
    // left as the expected value.
    std::string actual = query(w, q, used);
    size_t v = q + used;
    std::string op;
    if (v < w.size() && !quoted[v] && isOperator(w[v])) op = w[v++];
    if (!op.empty() && v >= w.size()) throw Failure{2, "a number must follow " + op};
    std::string expected = joinFrom(w, v);
    // The two looser matches below apply only without an operator. They count under "not" as well,
    // so `expect not scene NAME` fails in that scene even though the index was left out.
    bool ok = meets(actual, op, expected);
    // `expect scene NAME` may leave out the build index.
    if (!ok && op.empty() && w[q] == "scene") ok = actual.substr(0, actual.rfind(' ')) == expected;
    // `expect event NAME` holds when NAME is among the events of this run (the last 256).
    if (!ok && op.empty() && w[q] == "event") ok = recorded(expected);
    // Fails on a match after "not" and on a mismatch without it.
    if (ok == negate)
      throw Failure{1, std::string(negate ? "expected anything but " : "expected ") +
                           (op.empty() ? "" : op + " ") + "\"" + expected + "\", got \"" + actual +
                           "\""};
    return "= " + actual;
  }
  // The queries among the `ad` commands skip this branch and are answered below like any other.
  if (cmd == "ad" && !AdScriptCommands::IsQuery({w.begin() + 1, w.end()})) {
    AdScriptCommands::Result r = AdScriptCommands::Run({w.begin() + 1, w.end()});
    if (r.code) throw Failure{r.code, r.text};
    return r.text;
  }
  if (isQuery(cmd)) {
    // Unlike in `expect`, nothing may follow the query's own words.
    size_t used = 0;
    std::string v = query(w, 0, used);
    if (used < w.size()) throw Failure{2, "unexpected \"" + joinFrom(w, used) + "\""};
    return "= " + v;
  }
  throw Failure{2, "unknown command \"" + cmd + "\""};
}

}  // namespace

// Returns 0 when each line succeeded, otherwise the code of the failure that stopped the script.
// The settings and handlers it changes on the way are put back before it returns.
int ScriptDriver::Run(std::istream& in, const std::string& sourceName) {
  LogWatch logs;
  // The sink refers to the local `logs`, so it must be removed before this function returns.
  logs.sink = Log::addSink([&logs](LogLevel, const std::string& line) {
    std::lock_guard<std::mutex> lock(logs.mutex);
    logs.lines.push_back(line);
    // Drops the oldest line beyond 10000, so a long script that never waits for the log does not
    // grow without bound.
    if (logs.lines.size() > 10000) logs.lines.pop_front();
  });
  // Axes the script set belong to the scene they were set in.
  Held held;
  // Clears the values but keeps the names, so each later load clears the same axes again. Like the
  // sink, it refers to a local and must be removed at the end.
  int loaded = SceneManager::AddSceneLoaded([&held](const SceneInfo&) {
    for (const std::string& a : held.axes) ScriptedInput::clearAxis(a);
  });
  bool wasDebug = Log::debugEnabled();
  Log::setDebugEnabled(true);  // scripts may wait for the framework's debug lines
  bool echo = Log::echo();
  int status = 0;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and comment lines are skipped, so the printed position matches the
    // script.
    ++lineNo;
    // Editors that save UTF-8 with a byte-order mark put it before the first command.
    if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    std::string where = sourceName + ":" + std::to_string(lineNo);
    try {
      bool comment = false;
      std::vector<bool> quoted;
      auto words = split(line, comment, quoted);
      if (comment || words.empty()) continue;
      std::string result = execute(words, quoted, logs, held);
      std::printf("%s: %s: %s\n", where.c_str(), line.c_str(), result.c_str());
    } catch (const Failure& f) {
      std::printf("%s: %s: %s: %s\n", where.c_str(), line.c_str(),
                  f.code == 2 ? "script error" : "FAILED", f.message.c_str());
      status = f.code;
      break;
    }
    // Shows each result before the next command, which may run for minutes. A failure leaves the
    // loop before this and is flushed below.
    std::fflush(stdout);
  }
  // getline ends the loop both at the end of the script and on a read error; bad() tells them
  // apart, so a script that was cut short does not pass as a success.
  if (status == 0 && in.bad()) {
    std::printf("%s: script error: cannot read line %d\n", sourceName.c_str(), lineNo + 1);
    status = 2;
  }
  std::fflush(stdout);
  SceneManager::RemoveSceneLoaded(loaded);
  Log::removeSink(logs.sink);
  Log::setDebugEnabled(wasDebug);
  Log::setEcho(echo);
  return status;
}

}  // namespace rr
