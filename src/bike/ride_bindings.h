#pragma once
#include <string>

#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"

namespace rr {

// What a rider can do, in the order the Controls page lists them.
enum class RideAction {
  Throttle,
  Brake,
  SteerLeft,
  SteerRight,
  HandBrake,
  Nitro,
  Booster,
  Reset,
  Camera,
  ShiftUp,
  ShiftDown,
  Pause,
  Count
};
constexpr int kRideActionCount = static_cast<int>(RideAction::Count);

struct RideBinding {
  engine::KeyCode key = engine::KeyCode::None;
  engine::PadButton pad = engine::PadButton::Count;
};

// The player's key and pad button for every riding action, kept in one preference string
// ("throttle=up=dpup|brake=down=dpdown|..."). Every action always has a key: a stored entry
// that names an unknown key, or a damaged value, gives the default back for what it spoils.
// Throttle, brake and steering also drive the engine's "Vertical" and "Horizontal" axes, so
// keyboard, pad triggers and stick add up where the bike reads them.
class RideBindings {
 public:
  static constexpr const char* kPrefKey = "ControlBindings";

  static const char* ActionName(RideAction a);   // as stored: "hand brake"
  static const char* ActionLabel(RideAction a);  // as shown: "Hand brake"
  static RideBinding Default(RideAction a);
  static RideBinding Get(RideAction a);

  // Bind, store and apply at once. A key or button that another action holds moves to it in
  // exchange. Keys a player cannot bind (none, Escape, mouse buttons) are refused.
  static bool SetKey(RideAction a, engine::KeyCode k);
  static bool SetPad(RideAction a, engine::PadButton b);
  static void ResetToDefaults();
  static bool Bindable(engine::KeyCode k);

  // Reads the store and applies what it finds; the bike calls it when it is created.
  static void Load();

  static bool Held(RideAction a);
  static bool Pressed(RideAction a);
  // Is some action on this key? Fixed extra keys step aside for a player's choice.
  static bool Bound(engine::KeyCode k);

  static std::string KeyLabel(engine::KeyCode k);    // "Page Up", "Left Shift", "W"
  static std::string PadLabel(engine::PadButton b);  // "A", "Right shoulder"
  // The keys in one line, for the pause page.
  static std::string Summary();

 private:
  static void apply();
  static void store();
};

}  // namespace rr
