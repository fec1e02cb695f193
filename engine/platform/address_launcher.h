#pragma once
#include <string>

namespace engine {

// How the backend in use shows an address outside the game, once AddressOpener has
// accepted it: the desktop starts its opener program, a browser opens a new tab.
class AddressLauncher {
 public:
  virtual ~AddressLauncher() = default;
  // True once the address is on its way; false with why in `error`.
  virtual bool Launch(const std::string& address, std::string& error) = 0;
  // What shows the addresses, for the log ("xdg-open", "a new tab").
  virtual std::string name() const = 0;
  // Until what Launch started has finished (tests, shutdown).
  virtual void Wait() {}

  // The launcher start-up chose; null: addresses are only recorded.
  static void Use(AddressLauncher* launcher) { current_ = launcher; }
  static AddressLauncher* current() { return current_; }

 private:
  static inline AddressLauncher* current_ = nullptr;
};

}  // namespace engine
