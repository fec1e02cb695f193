#pragma once
#include "engine/platform/address_launcher.h"

namespace engine {

// A browser shows an address in a new tab, which knows nothing of the game's page.
class TabAddressLauncher final : public AddressLauncher {
 public:
  static TabAddressLauncher& get();
  bool Launch(const std::string& address, std::string& error) override;
  std::string name() const override { return "a new tab"; }

 private:
  TabAddressLauncher() = default;
};

}  // namespace engine
