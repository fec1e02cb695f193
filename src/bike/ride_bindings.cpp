/*
 * Holds one key and one pad button for each riding action, saves them as text and feeds them to
 * the engine's input. The bindings live in a single static State that now() fills through Load on
 * first use. SetKey and SetPad change it, then store and apply; ResetToDefaults deletes the saved
 * text and applies. The rest relies on no two actions sharing a key or a button: Load repairs
 * stored text that breaks this, and the setters swap instead of overwriting.
 */
#include "src/bike/ride_bindings.h"

#include <array>
#include <cctype>
#include <string_view>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"

namespace rr {

using engine::Gamepad;
using engine::Input;
using engine::KeyCode;
using engine::PadButton;

namespace {

struct ActionDef {
  // Written into the saved text and matched on loading, so renaming an action loses its stored
  // binding. It must not contain '=' or '|', which separate the fields and entries.
  const char* name;
  const char* label;
  RideBinding def;
  // A second key that works beside the default one, as long as the action keeps its
  // default and no other action takes it.
  KeyCode alt;
};

// Rows must follow the order of RideAction, because def() indexes by the enum value. A missing row
// would still compile and leave a null name at the end. The default keys and buttons must also
// differ from each other, since Load falls back on the whole table to end a clash.
constexpr ActionDef kActions[kRideActionCount] = {
    {"throttle", "Throttle", {KeyCode::UpArrow, PadButton::DpadUp}, KeyCode::W},
    {"brake", "Brake / reverse", {KeyCode::DownArrow, PadButton::DpadDown}, KeyCode::S},
    {"steer left", "Steer left", {KeyCode::LeftArrow, PadButton::DpadLeft}, KeyCode::A},
    {"steer right", "Steer right", {KeyCode::RightArrow, PadButton::DpadRight}, KeyCode::D},
    {"hand brake", "Hand brake", {KeyCode::Space, PadButton::A}, KeyCode::None},
    {"nitro", "Nitro", {KeyCode::LeftShift, PadButton::B}, KeyCode::RightShift},
    {"booster", "Booster", {KeyCode::B, PadButton::X}, KeyCode::None},
    {"reset", "Reset the bike", {KeyCode::G, PadButton::Back}, KeyCode::None},
    {"camera", "Camera view", {KeyCode::C, PadButton::Y}, KeyCode::None},
    {"shift up", "Shift up", {KeyCode::PageUp, PadButton::RightShoulder}, KeyCode::None},
    {"shift down", "Shift down", {KeyCode::PageDown, PadButton::LeftShoulder}, KeyCode::None},
    {"pause", "Pause", {KeyCode::Escape, PadButton::Start}, KeyCode::None},
};

struct State {
  bool loaded = false;
  std::array<RideBinding, kRideActionCount> now{};
};

State& state() {
  static State s;
  return s;
}

const ActionDef& def(RideAction a) {
  return kActions[static_cast<int>(a)];
}

// Access to the bindings goes through here so that a read before any explicit Load still sees the
// saved ones. Load itself uses state() directly while it fills them.
std::array<RideBinding, kRideActionCount>& now() {
  State& s = state();
  if (!s.loaded) RideBindings::Load();
  return s.now;
}

// The extra key is worked out on each call, not stored. Throttle has W beside Up; binding Booster
// to W makes this return None for Throttle, and W comes back once Booster leaves it. Moving
// Throttle off Up also drops W.
KeyCode altOf(RideAction a) {
  const ActionDef& d = def(a);
  if (d.alt == KeyCode::None || now()[static_cast<int>(a)].key != d.def.key) return KeyCode::None;
  return RideBindings::Bound(d.alt) ? KeyCode::None : d.alt;
}

bool sameAsDefaults(const std::array<RideBinding, kRideActionCount>& b) {
  for (int i = 0; i < kRideActionCount; ++i)
    if (b[i].key != kActions[i].def.key || b[i].pad != kActions[i].def.pad) return false;
  return true;
}

}  // namespace

// Count is a valid enum value but would index one past the table, so these four getters answer it
// with an empty result.
const char* RideBindings::ActionName(RideAction a) {
  return a == RideAction::Count ? "" : def(a).name;
}
const char* RideBindings::ActionLabel(RideAction a) {
  return a == RideAction::Count ? "" : def(a).label;
}
RideBinding RideBindings::Default(RideAction a) {
  return a == RideAction::Count ? RideBinding{} : def(a).def;
}
RideBinding RideBindings::Get(RideAction a) {
  return a == RideAction::Count ? RideBinding{} : now()[static_cast<int>(a)];
}

// Load makes one exception to this rule: it accepts an unbindable key for the action that has it
// as its default, which is how Pause keeps Escape.
bool RideBindings::Bindable(KeyCode k) {
  return k != KeyCode::None && k != KeyCode::Count && k != KeyCode::Escape &&
         k != KeyCode::Mouse0 && k != KeyCode::Mouse1 && k != KeyCode::Mouse2;
}

// With Throttle on Up and Nitro on Left Shift, SetKey(Nitro, Up) gives Throttle Left Shift and
// Nitro Up. Since keys are unique, at most one other action matches, so a refusal inside the loop
// leaves all bindings unchanged.
bool RideBindings::SetKey(RideAction a, KeyCode k) {
  if (a == RideAction::Count || !Bindable(k)) return false;
  auto& b = now();
  RideBinding& mine = b[static_cast<int>(a)];
  for (int i = 0; i < kRideActionCount; ++i) {
    RideBinding& other = b[i];
    if (&other == &mine || other.key != k) continue;
    // Escape stays the Back key: the action that gives it up hands its default on instead.
    KeyCode given = mine.key;
    if (!Bindable(given)) {
      given = kActions[i].def.key;
      // Reached when Pause gives up Escape. If Throttle sits on W, Pause can take W and Throttle
      // returns to Up. If Throttle is still on Up and Pause asks for Up, there is nothing to hand
      // back and the call is refused, as it is when a third action holds Up.
      if (given == k || Bound(given)) return false;
    }
    other.key = given;
  }
  mine.key = k;
  store();
  apply();
  return true;
}

// A plain swap: unlike keys, every pad button except the Count marker can be handed on.
bool RideBindings::SetPad(RideAction a, PadButton p) {
  if (a == RideAction::Count || p == PadButton::Count) return false;
  auto& b = now();
  RideBinding& mine = b[static_cast<int>(a)];
  for (RideBinding& other : b)
    if (&other != &mine && other.pad == p) other.pad = mine.pad;
  mine.pad = p;
  store();
  apply();
  return true;
}

void RideBindings::ResetToDefaults() {
  auto& b = now();
  for (int i = 0; i < kRideActionCount; ++i) b[i] = kActions[i].def;
  // With no saved text the next Load yields the defaults, so nothing needs to be written.
  engine::PlayerPrefs::DeleteKey(kPrefKey);
  apply();
}

// "throttle=up=dpup|...": the key sits between the first and the last '=' (a key may be
// called "="); a pad name never holds one.
void RideBindings::Load() {
  State& s = state();
  // Must be set before anything below calls now(): apply() does, and would otherwise enter Load
  // again without end.
  s.loaded = true;
  // Starting from the defaults means an action that is absent from the text, or only half
  // readable, already has a usable value.
  for (int i = 0; i < kRideActionCount; ++i) s.now[i] = kActions[i].def;
  std::string text = engine::PlayerPrefs::GetString(kPrefKey, "");
  std::string spoilt;
  // Gathers each problem into one comma-separated line, so a badly damaged string gives a single
  // warning.
  auto note = [&spoilt](std::string_view what, std::string_view quoted = {}) {
    if (!spoilt.empty()) spoilt += ", ";
    spoilt += what;
    if (quoted.empty()) return;
    spoilt += '"';
    spoilt += quoted;
    spoilt += '"';
  };
  std::array<bool, kRideActionCount> seen{};
  size_t at = 0;
  // Empty text is skipped because it would otherwise count as one damaged entry. After the last
  // entry `at` becomes size + 1, which ends the loop.
  while (!text.empty() && at <= text.size()) {
    size_t end = text.find('|', at);
    if (end == std::string::npos) end = text.size();
    std::string_view entry(text.data() + at, end - at);
    at = end + 1;
    size_t first = entry.find('='), last = entry.rfind('=');
    // Fewer than two '=' means a field is missing. In "nitro===b" the first is at 5 and the last
    // at 7, which leaves "=" as the key.
    if (first == std::string_view::npos || first == last) {
      note("entry ", entry);
      continue;
    }
    std::string_view name = entry.substr(0, first);
    std::string key(entry.substr(first + 1, last - first - 1));
    std::string pad(entry.substr(last + 1));
    int i = 0;
    while (i < kRideActionCount && name != kActions[i].name) ++i;
    // When an action appears twice the first entry wins.
    if (i == kRideActionCount || seen[i]) {
      note("entry ", entry);
      continue;
    }
    seen[i] = true;
    auto k = engine::KeyCodeFromName(key);
    // Key and pad are judged separately, so an entry with an unknown key still keeps its good pad
    // button.
    if (k && (Bindable(*k) || *k == kActions[i].def.key))
      s.now[i].key = *k;
    else
      note(std::string(kActions[i].name) + " key ", key);
    PadButton p = Gamepad::ButtonFromName(pad);
    if (p != PadButton::Count)
      s.now[i].pad = p;
    else
      note(std::string(kActions[i].name) + " pad button ", pad);
  }
  // Two actions on one key or button: the ones that are not their own default go back to it.
  for (int i = 0; i < kRideActionCount; ++i)
    for (int j = 0; j < kRideActionCount; ++j) {
      if (i == j) continue;
      // If Throttle and Nitro are both stored on Up, Throttle keeps it as its default and Nitro
      // returns to Left Shift.
      if (s.now[i].key == s.now[j].key && s.now[i].key != kActions[i].def.key) {
        note(std::string(kActions[i].name) + " shares its key");
        s.now[i].key = kActions[i].def.key;
      }
      if (s.now[i].pad == s.now[j].pad && s.now[i].pad != kActions[i].def.pad) {
        note(std::string(kActions[i].name) + " shares its pad button");
        s.now[i].pad = kActions[i].def.pad;
      }
    }
  // Still a clash (a default taken by a damaged entry, now reset): every action its default.
  for (int i = 0; i < kRideActionCount; ++i)
    for (int j = i + 1; j < kRideActionCount; ++j)
      if (s.now[i].key == s.now[j].key || s.now[i].pad == s.now[j].pad) {
        // One pass can leave a clash: with Hand brake stored on Left Shift, the Nitro reset above
        // lands on it after Hand brake was already checked. Resetting everything ends it, as the
        // defaults are all different.
        note("clashes left");
        for (int n = 0; n < kRideActionCount; ++n) s.now[n] = kActions[n].def;
      }
  if (!spoilt.empty())
    engine::Log::Warning("Controls: stored bindings not usable (", spoilt,
                         "); the default stands for those");
  // Needed even when nothing was stored, because the axes get their keys only from here. The saved
  // text is not rewritten, so a damaged one warns again on the next Load until a binding is
  // changed or reset.
  apply();
}

void RideBindings::store() {
  const auto& b = now();
  // A full set of defaults is stored as no entry at all.
  if (sameAsDefaults(b)) {
    engine::PlayerPrefs::DeleteKey(kPrefKey);
    return;
  }
  std::string text;
  for (int i = 0; i < kRideActionCount; ++i) {
    if (i) text += '|';
    text += kActions[i].name;
    text += '=';
    text += engine::KeyCodeName(b[i].key);
    text += '=';
    text += Gamepad::ButtonName(b[i].pad);
  }
  engine::PlayerPrefs::SetString(kPrefKey, text);
}

// Sends both axes every time, because a change to one action can alter another's extra key:
// putting Nitro on W takes W away from Vertical. Opposite actions form the two ends of an axis,
// right and throttle being positive.
void RideBindings::apply() {
  const auto& b = now();
  auto at = [&b](RideAction a) { return b[static_cast<int>(a)]; };
  Input::AxisKeys h;
  h.positive = at(RideAction::SteerRight).key;
  h.altPositive = altOf(RideAction::SteerRight);
  h.negative = at(RideAction::SteerLeft).key;
  h.altNegative = altOf(RideAction::SteerLeft);
  h.padPositive = at(RideAction::SteerRight).pad;
  h.padNegative = at(RideAction::SteerLeft).pad;
  Input::SetAxisKeys("Horizontal", h);
  Input::AxisKeys v;
  v.positive = at(RideAction::Throttle).key;
  v.altPositive = altOf(RideAction::Throttle);
  v.negative = at(RideAction::Brake).key;
  v.altNegative = altOf(RideAction::Brake);
  v.padPositive = at(RideAction::Throttle).pad;
  v.padNegative = at(RideAction::Brake).pad;
  Input::SetAxisKeys("Vertical", v);
}

// Count as a pad button means none is bound and is never passed to the gamepad. Pressed follows
// the same pattern with the key-down reads.
bool RideBindings::Held(RideAction a) {
  if (a == RideAction::Count) return false;
  RideBinding b = Get(a);
  return Input::GetKey(b.key) || Input::GetKey(altOf(a)) ||
         (b.pad != PadButton::Count && Gamepad::GetButton(b.pad));
}

bool RideBindings::Pressed(RideAction a) {
  if (a == RideAction::Count) return false;
  RideBinding b = Get(a);
  return Input::GetKeyDown(b.key) || Input::GetKeyDown(altOf(a)) ||
         (b.pad != PadButton::Count && Gamepad::GetButtonDown(b.pad));
}

// Looks at main keys only. Extra keys such as W don't count, which lets altOf call this without
// finding its own key.
bool RideBindings::Bound(KeyCode k) {
  for (const RideBinding& b : now())
    if (b.key == k) return true;
  return false;
}

std::string RideBindings::KeyLabel(KeyCode k) {
  std::string s(engine::KeyCodeName(k));
  bool start = true;
  for (char& c : s) {
    // toupper is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return s;
}

std::string RideBindings::PadLabel(PadButton b) {
  switch (b) {
    case PadButton::A:
      return "A";
    case PadButton::B:
      return "B";
    case PadButton::X:
      return "X";
    case PadButton::Y:
      return "Y";
    case PadButton::Back:
      return "Back";
    case PadButton::Start:
      return "Start";
    case PadButton::LeftStick:
      return "Left stick";
    case PadButton::RightStick:
      return "Right stick";
    case PadButton::LeftShoulder:
      return "Left shoulder";
    case PadButton::RightShoulder:
      return "Right shoulder";
    case PadButton::DpadUp:
      return "D-pad up";
    case PadButton::DpadDown:
      return "D-pad down";
    case PadButton::DpadLeft:
      return "D-pad left";
    case PadButton::DpadRight:
      return "D-pad right";
    case PadButton::Count:
      break;
  }
  return "-";
}

// Reads the current bindings, so the line follows every rebind; extra keys and pad buttons are
// left out.
std::string RideBindings::Summary() {
  auto k = [](RideAction a) { return KeyLabel(Get(a).key); };
  return k(RideAction::Throttle) + "/" + k(RideAction::Brake) + " ride, " +
         k(RideAction::SteerLeft) + "/" + k(RideAction::SteerRight) + " steer, " +
         k(RideAction::HandBrake) + " brake, " + k(RideAction::Nitro) + " nitro, " +
         k(RideAction::Booster) + " boost, " + k(RideAction::Reset) + " reset, " +
         k(RideAction::Camera) + " view, " + k(RideAction::ShiftUp) + "/" +
         k(RideAction::ShiftDown) + " gears, " + k(RideAction::Pause) + " pause";
}

}  // namespace rr
