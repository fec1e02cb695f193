/*
 * Starts the opener program for an address as a child process and keeps its pid until it has been
 * reaped. Launch adds a pid for each program started and drops the finished ones; Wait takes over
 * the list and blocks until the rest have ended. Both touch the list only under the mutex.
 */
#include "engine/backends/desktop/spawn_address_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/platform/settings.h"

extern char** environ;

namespace engine {

SpawnAddressLauncher& SpawnAddressLauncher::get() {
  // Allocated and never freed, so it stays usable while other statics are destroyed at exit.
  static SpawnAddressLauncher& launcher = *new SpawnAddressLauncher;
  return launcher;
}

std::string SpawnAddressLauncher::name() const {
  const char* key = "platform.addressOpener";
  return Settings::defined(key) && Settings::typeOf(key) == Settings::Type::String
             ? Settings::getString(key)
             : "xdg-open";
}

bool SpawnAddressLauncher::Launch(const std::string& address, std::string& error) {
  std::string program = name();
  std::vector<char*> argv{program.data(), const_cast<char*>(address.c_str()), nullptr};
  std::lock_guard<std::mutex> lock(mutex_);
  // Opener programs that have finished are reaped, so none lingers as a zombie.
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                  children_.end());
  pid_t pid = 0;
  // posix_spawnp searches PATH for the program and runs it with exactly these arguments.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) {
    error = std::strerror(err);
    return false;
  }
  children_.push_back(pid);
  return true;
}

void SpawnAddressLauncher::Wait() {
  std::vector<pid_t> children;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out under the lock and waited on after it, so a slow opener does not hold up a
    // Launch on another thread.
    children.swap(children_);
  }
  for (pid_t pid : children)
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace engine
