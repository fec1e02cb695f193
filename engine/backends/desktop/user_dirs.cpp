/*
 * Picks the base folder from the XDG variable, then HOME, then the user's password entry; with
 * none of them the result is just homeFallback, joined to an empty path.
 */
#include "engine/backends/desktop/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {

std::filesystem::path XdgBaseDir(const char* xdgVariable,
                                 const std::filesystem::path& homeFallback) {
  if (const char* xdg = std::getenv(xdgVariable); xdg && xdg[0] == '/') return xdg;
  std::filesystem::path home;
  if (const char* h = std::getenv("HOME"); h && *h)
    home = h;
  else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
    home = pw->pw_dir;
  return home / homeFallback;
}

}  // namespace engine
