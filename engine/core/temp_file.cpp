#include "engine/core/temp_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".tmp";

// The writer's process id in "<target>.<pid>-<serial>.tmp", or 0 for another name.
pid_t writerOf(std::string_view name, std::string_view target) {
  if (name.size() <= target.size() + 1 + kSuffix.size() || !name.starts_with(target) ||
      name[target.size()] != '.' || !name.ends_with(kSuffix))
    return 0;
  std::string_view middle = name.substr(target.size() + 1);
  middle.remove_suffix(kSuffix.size());
  pid_t pid = 0;
  auto [end, ec] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
  if (ec != std::errc() || pid <= 0 || end == middle.data() + middle.size() || *end != '-')
    return 0;
  return pid;
}

// A writer killed mid-write leaves its file; nobody else would ever take that name.
void removeLeftovers(const fs::path& target) {
  const std::string targetName = target.filename().string();
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    pid_t pid = writerOf(it->path().filename().string(), targetName);
    if (pid == 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask
    std::error_code ignored;
    fs::remove(it->path(), ignored);
  }
}

}  // namespace

fs::path ReserveTempFile(const fs::path& target) {
  static std::atomic<unsigned> serial{0};
  removeLeftovers(target);
  const std::string base = target.string() + "." + std::to_string(::getpid()) + "-";
  // The process id keeps other processes off the name, the serial other threads; the
  // exclusive create settles what is left.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path name = base + std::to_string(serial++) + std::string(kSuffix);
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
