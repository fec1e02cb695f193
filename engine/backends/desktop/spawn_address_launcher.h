#pragma once
#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/address_launcher.h"

namespace engine {

// The desktop's way to show an address: the opener program of the setting
// platform.addressOpener ("xdg-open"), found on PATH and started directly with the address
// as its one argument, never through a shell.
class SpawnAddressLauncher final : public AddressLauncher {
 public:
  static SpawnAddressLauncher& get();

  bool Launch(const std::string& address, std::string& error) override;
  std::string name() const override;
  void Wait() override;

 private:
  SpawnAddressLauncher() = default;
  std::mutex mutex_;
  std::vector<pid_t> children_;
};

}  // namespace engine
