#include "engine/core/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace engine {

std::filesystem::path ReserveTempFile(const std::filesystem::path& target) {
  static std::atomic<unsigned> serial{0};
  const std::string base = target.string() + "." + std::to_string(::getpid()) + "-";
  // The process id keeps other processes off the name, the serial other threads; the
  // exclusive create settles what is left (a stale file of an earlier process).
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path name = base + std::to_string(serial++) + ".tmp";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

}  // namespace engine
