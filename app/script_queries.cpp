/*
 * Answers a script's questions about the running game, each as one line of text. query() compares
 * the word at `at` with a chain of command names; a branch finds its object by path or takes a
 * global service, reads the value and formats it, floats through fmt(). It also reports in `used`
 * how many words it took, the command word included, so the caller knows where the expectation
 * starts. A question the game cannot answer now throws Failure with code 1, a wrongly written one
 * code 2. isQuery() holds the same command names in a separate table.
 */
#include "app/script_queries.h"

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
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screen_bounds.h"
#include "engine/render/window.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/analytics_app.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "src/game/check_point_handler.h"
#include "src/game/collision_handler.h"
#include "src/game/game_manager.h"
#include "src/game/in_game_ui_handler.h"
#include "src/rewards/date_controller.h"
#include "src/ui/toast_handler.h"

using namespace engine;

namespace rr::script {

namespace {

// Where an object shows on screen, in whole pixels of the 1280 x 720 reference with the
// origin at the top left: a UI element's rectangle, or the projected bounds of a 3D
// object's renderers as the main camera sees them. Nothing when it is not on the screen.
std::optional<Rect> onScreen(const std::string& what) {
  GameObject* go = nullptr;
  if (what == "nextring") {
    // NextCheckpointPosition() serves here as the test for whether a ring is due; the position it
    // fills in is dropped, and the object comes from mg_NextCheckpoint.
    CheckPointHandler* rings = CheckPointHandler::_instance.get();
    Vector3 unused;
    if (!rings || !rings->NextCheckpointPosition(unused))
      throw Failure{1, "no ring is due: nothing to find on the screen"};
    go = rings->mg_NextCheckpoint.get();
  } else {
    go = findPath(what);
  }
  // Stays empty for an inactive object, which the caller reports as offscreen rather than as a
  // failure.
  std::optional<Rect> px;
  const Rect screen(0, 0, static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height()));
  if (auto* rt = go->GetComponent<RectTransform>()) {
    if (go->activeInHierarchy()) {
      // Clipped to the window, so a half-hidden element reports its visible part. One that merely
      // touches the edge has zero width or height left and counts as offscreen.
      Rect r = rt->screenRect().Intersect(screen);
      if (r.width > 0 && r.height > 0) px = r;
    }
  } else {
    // Tested before the active check, so an object of the wrong kind fails even while it is
    // inactive.
    if (go->GetComponentsInChildren<MeshRenderer>(true).empty())
      throw Failure{1, what + " has neither a UI rectangle nor renderers"};
    Camera* cam = Camera::main();
    if (!cam) throw Failure{1, "no main camera in this scene"};
    if (go->activeInHierarchy()) px = ScreenBounds::Of(*cam, *go);
  }
  // The size test also keeps the divisions below from dividing by zero when the window has no
  // area.
  if (!px || screen.width <= 0 || screen.height <= 0) return std::nullopt;
  // Scales window pixels to the reference and turns y over, since the engine's y grows upwards:
  // yMax becomes the top edge. In a 1920 x 1080 window both factors are 2/3, so x 960..1152 and y
  // 810..1080 give x 640..768 and y 0..180. The edges are rounded, not the size, so elements that
  // share an edge still share it afterwards.
  const float kx = 1280.0f / screen.width, ky = 720.0f / screen.height;
  float x0 = std::round(px->xMin() * kx), x1 = std::round(px->xMax() * kx);
  float y0 = std::round((screen.height - px->yMax()) * ky),
        y1 = std::round((screen.height - px->yMin()) * ky);
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace

// Runs a query; `args` are the words after the command, returns the value shown.
// `used` tells how many of the words the query took (the rest is the expectation).
std::string query(const std::vector<std::string>& w, size_t at, size_t& used) {
  // The caller must make sure that `at` is inside `w`; it is not checked here.
  const std::string& cmd = w[at];
  // The i-th word after the command. need() wants the total word count, hence the + 1: with at = 1
  // and i = 2 the line must have 4 words and w[3] is returned. A shorter line fails with the usage
  // text.
  auto arg = [&](size_t i, const char* usage) -> const std::string& {
    need(w, at + i + 1, usage);
    return w[at + i];
  };
  if (cmd == "focus") {
    used = 1;
    Button* b = FocusNavigator::focused();
    // A button that has focus while the highlight is hidden is reported as "none" too.
    return FocusNavigator::highlightShown() && b ? b->gameObject()->name : std::string("none");
  }
  if (cmd == "scene") {
    used = 1;
    SceneInfo s = SceneManager::GetActiveScene();
    return s.name + " " + std::to_string(s.buildIndex);
  }
  if (cmd == "active") {
    used = 2;
    return findPath(arg(1, "active PATH"))->activeInHierarchy() ? "true" : "false";
  }
  if (cmd == "text") {
    used = 2;
    return componentAt<Text>(arg(1, "text PATH"), "Text")->text;
  }
  if (cmd == "fill") {
    used = 2;
    return fmt(componentAt<Image>(arg(1, "fill PATH"), "Image")->fillAmount);
  }
  if (cmd == "list") {
    used = 2;
    GameObject* go = findPath(arg(1, "list PATH"));
    std::string out;
    // Direct children, separated by blanks, such as "Road Car(off)". The mark follows the child's
    // own switch, so a child that is hidden just because its parent is off carries no mark. No
    // children gives an empty string.
    for (Transform* c : go->transform()->children())
      out += (out.empty() ? "" : " ") + c->gameObject()->name +
             (c->gameObject()->activeSelf() ? "" : "(off)");
    return out;
  }
  if (cmd == "prefs") {
    const std::string& sub = arg(1, "prefs get KEY");
    if (sub != "get") throw Failure{2, "only \"prefs get\" is a query"};
    used = 3;
    const std::string& key = arg(2, "prefs get KEY");
    if (!PlayerPrefs::HasKey(key)) return "(absent)";
    // Stored type is not visible through the store's interface: try each.
    std::string s = PlayerPrefs::GetString(key, "\x01");
    // Anything but the default passed in is taken as a stored string.
    if (s != "\x01") return s;
    float f = PlayerPrefs::GetFloat(key, NAN);
    // NaN and INT32_MIN are the defaults that stand for "not this type". The value is shown as a
    // float when the float lookup finds something and the integer lookup does not; otherwise it is
    // shown as an integer.
    if (!std::isnan(f) && PlayerPrefs::GetInt(key, INT32_MIN) == INT32_MIN) return fmt(f);
    return std::to_string(PlayerPrefs::GetInt(key));
  }
  if (cmd == "volume") {
    used = 1;
    return fmt(AudioListener::volume);
  }
  if (cmd == "timescale") {
    used = 1;
    return fmt(Time::timeScale);
  }
  if (cmd == "playing") {
    used = 2;
    return componentAt<AudioSource>(arg(1, "playing PATH"), "AudioSource")->isPlaying() ? "true"
                                                                                        : "false";
  }
  if (cmd == "events" || cmd == "event") {
    // The analytics events recorded in this run, oldest first; `event` is the last one.
    used = cmd == "event" ? 1 : 2;
    // `event` is `events` with a count of 1 and no count word, which is why it uses one word less.
    float n = cmd == "event" ? 1 : number(arg(1, "events N"), "count");
    auto app = AnalyticsApp::DefaultInstance();
    if (!app) return "(analytics not up)";
    std::string out;
    // Clamped before the cast, because converting a negative or huge float to size_t is undefined.
    // A count of -3 becomes 0, and 2.7 is cut to 2.
    for (const auto& e : app->RecentEvents(static_cast<size_t>(std::clamp(n, 0.0f, 1e6f))))
      out += (out.empty() ? "" : " ") + e.name;
    return out.empty() ? "(none)" : out;
  }
  if (cmd == "state") {
    used = 1;
    if (!GameManager::_instance) throw Failure{1, "no riding session in this scene"};
    return stateName(GameManager::_instance->m_GameState);
  }
  if (cmd == "position" || cmd == "rotation" || cmd == "scale" || cmd == "up") {
    // Kept in a local so that the pointer from c_str() stays valid while arg() may need it for the
    // message.
    std::string usage = cmd + " PATH [x|y|z]";
    Transform* t = findPath(arg(1, usage.c_str()))->transform();
    Vector3 v = cmd == "position"   ? t->position()
                : cmd == "rotation" ? t->eulerAngles()
                : cmd == "scale"    ? t->localScale()
                                    : t->up();
    // The axis is optional, so the next word is taken only if it is exactly x, y or z. "position
    // Car x 3" uses 3 words and leaves "3" as the expectation; "position Car 1 2 3" uses 2 and
    // leaves "1 2 3".
    used = 2;
    if (w.size() > at + 2) {
      const std::string& axis = w[at + 2];
      if (axis == "x" || axis == "y" || axis == "z") {
        used = 3;
        return fmt(axis == "x" ? v.x : axis == "y" ? v.y : v.z);
      }
    }
    return fmt(v.x) + " " + fmt(v.y) + " " + fmt(v.z);
  }
  if (cmd == "speed") {
    used = 2;
    return fmt(componentAt<Rigidbody>(arg(1, "speed PATH"), "Rigidbody")->velocity().magnitude());
  }
  if (cmd == "colour" || cmd == "color") {
    used = 2;
    Color c = componentAt<Graphic>(arg(1, "colour PATH"), "graphic")->color;
    return fmt(c.r) + " " + fmt(c.g) + " " + fmt(c.b) + " " + fmt(c.a);
  }
  if (cmd == "alpha") {
    used = 2;
    return fmt(componentAt<Graphic>(arg(1, "alpha PATH"), "graphic")->color.a);
  }
  if (cmd == "fov") {
    used = 2;
    return fmt(componentAt<Camera>(arg(1, "fov PATH"), "Camera")->fieldOfView);
  }
  if (cmd == "screen") {
    const char* usage = "screen PATH|nextring [x|y|w|h]";
    const std::string& what = arg(1, usage);
    used = 2;
    std::optional<Rect> r = onScreen(what);
    if (w.size() > at + 2) {
      const std::string& part = w[at + 2];
      if (part == "x" || part == "y" || part == "w" || part == "h") {
        used = 3;
        // The part word still counts as used here, so the expectation starts at the same word
        // whether or not the object is visible.
        if (!r) return "offscreen";
        return fmt(part == "x" ? r->x : part == "y" ? r->y : part == "w" ? r->width : r->height);
      }
    }
    if (!r) return "offscreen";
    return fmt(r->x) + " " + fmt(r->y) + " " + fmt(r->width) + " " + fmt(r->height);
  }
  if (cmd == "scrollbar") {
    used = 2;
    return fmt(componentAt<Scrollbar>(arg(1, "scrollbar PATH"), "Scrollbar")->value());
  }
  if (cmd == "sounds") {
    used = 2;
    GameObject* go = findPath(arg(1, "sounds PATH"));
    std::string out;
    // One entry per source, such as "engine:playing"; a source without a clip shows as "(no
    // clip)".
    for (AudioSource* s : go->GetComponents<AudioSource>())
      out += (out.empty() ? "" : " ") + clipName(s) + (s->isPlaying() ? ":playing" : ":stopped");
    return out.empty() ? "(none)" : out;
  }
  if (cmd == "sound") {
    used = 3;
    GameObject* go = findPath(arg(1, "sound PATH CLIP"));
    const std::string& clip = arg(2, "sound PATH CLIP");
    // The first source with this clip decides, even if a later one with the same clip is in
    // another state.
    for (AudioSource* s : go->GetComponents<AudioSource>())
      if (clipName(s) == clip) return s->isPlaying() ? "playing" : "stopped";
    throw Failure{1, w[at + 1] + " has no audio source with the clip \"" + clip + "\""};
  }
  if (cmd == "layout") {
    used = 1;
    std::vector<LayoutAudit::Extra> extras;
    DesktopAdNetwork::ScreenState ad = DesktopAdNetwork::instance().screen();
    // The banner is passed to the audit as an extra rectangle, and left out while a full-screen
    // advert is up.
    if (ad.bannerVisible && ad.fullScreen == DesktopAdNetwork::FullScreen::None)
      extras.push_back(
          {"advert banner",
           AdOverlay::LayoutFor(Screen::width(), Screen::height(), ad.bannerPosition).banner});
    std::string out;
    for (const std::string& p : LayoutAudit::Check(extras)) out += (out.empty() ? "" : "; ") + p;
    return out.empty() ? "ok" : out;
  }
  if (cmd == "toast") {
    used = 1;
    ToastHandler* t = ToastHandler::Instance.get();
    // "(hidden)" differs from the empty string below, which means a toast is showing without a
    // text object or with empty text.
    if (!t || !t->showing()) return "(hidden)";
    return t->ToastTxt ? t->ToastTxt->text : "";
  }
  if (cmd == "ad") {
    // The advert query gets the words after "ad" and counts `used` from there, so the increment
    // below adds "ad" itself: 2 words taken there become 3 here.
    std::vector<std::string> rest(w.begin() + static_cast<long>(at) + 1, w.end());
    AdScriptCommands::Result r = AdScriptCommands::Query(rest, used);
    ++used;
    // A non-zero code is passed on unchanged, so the advert query decides whether this is a failed
    // action or a script error.
    if (r.code) throw Failure{r.code, r.text};
    return r.text;
  }
  if (cmd == "address") {
    used = 1;
    return AddressOpener::lastOpened();
  }
  if (cmd == "config") {
    used = 2;
    const std::string& field = arg(1, "config FIELD");
    // An empty result means the field name is unknown; the message then lists the valid names.
    if (auto v = RemoteScriptQueries::Config(field)) return *v;
    throw Failure{
        2, "no configuration field \"" + field + "\" (" + RemoteScriptQueries::FieldNames() + ")"};
  }
  if (cmd == "xmlloaded") {
    used = 1;
    return RemoteScriptQueries::XmlLoaded();
  }
  throw Failure{2, "unknown query \"" + cmd + "\""};
}

// Without an analytics instance the answer is false, the same as for an event that was not
// recorded. SIZE_MAX asks for as many events as are kept.
bool recorded(const std::string& event) {
  auto app = AnalyticsApp::DefaultInstance();
  if (!app) return false;
  for (const auto& e : app->RecentEvents(SIZE_MAX))
    if (e.name == event) return true;
  return false;
}

// Exact, case-sensitive match. Keep the table in step with the branches of query(): a name listed
// here without a branch there ends in the "unknown query" failure.
bool isQuery(const std::string& c) {
  static const char* q[] = {
      "scene",   "active", "text",     "fill",      "list",      "prefs", "volume", "timescale",
      "playing", "state",  "position", "rotation",  "scale",     "up",    "speed",  "colour",
      "color",   "alpha",  "fov",      "scrollbar", "sounds",    "sound", "events", "event",
      "toast",   "ad",     "address",  "config",    "xmlloaded", "focus", "layout", "screen"};
  for (const char* x : q)
    if (c == x) return true;
  return false;
}

}  // namespace rr::script
