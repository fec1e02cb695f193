/*
 * Stores a ride as a binary file: a fixed header, then seven floats per step, position before
 * rotation. Save builds the whole image in memory, writes it to a temporary file and renames that
 * over the target. Load checks the header and the exact size before it unpacks a pose, and leaves
 * poses empty on failure. Numbers are copied in the machine's own byte order.
 */
#include "src/game/ghost_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/temp_file.h"
#include "engine/prefs/player_prefs.h"

namespace rr {

namespace {
constexpr char kMagic[8] = {'R', 'R', 'G', 'H', 'O', 'S', 'T', '\0'};
// Ten minutes of steps: more than any level's clock allows.
constexpr uint32_t kMaxSteps = 30000;

// Copied to and from the file as raw memory: 8 magic bytes and four 32-bit fields, 24 bytes in
// all. Changing a field or the order changes the format and calls for a new kVersion.
struct Header {
  char magic[8];
  uint32_t version, level, bike, steps;
};

bool finite(const GhostRecording::Pose& p) {
  const float v[7] = {p.position.x, p.position.y, p.position.z, p.rotation.x,
                      p.rotation.y, p.rotation.z, p.rotation.w};
  for (float f : v)
    if (!std::isfinite(f)) return false;
  return true;
}

// write() may take only part of the buffer, so each round goes on from `done`. An interrupted call
// is repeated; a result of 0 counts as failure, which keeps the loop from spinning.
bool writeAll(int fd, const std::vector<char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

std::filesystem::path GhostRecording::FileFor(int level, int bike) {
  std::filesystem::path dir = engine::Application::persistentDataPath;
  // Without a data folder the ghosts go beside the preferences file; with neither, the path is
  // empty and Save refuses it.
  if (dir.empty() && !engine::PlayerPrefs::path().empty())
    dir = engine::PlayerPrefs::path().parent_path();
  if (dir.empty()) return {};
  char name[48];
  // Level 3 with bike 1 gives level_03_bike_1.ghost.
  std::snprintf(name, sizeof name, "level_%02d_bike_%d.ghost", level, bike);
  return dir / "ghosts" / name;
}

bool GhostRecording::Save(const std::filesystem::path& file) const {
  // Load rejects files with no steps or more than kMaxSteps, so such a ride is not written at all.
  if (file.empty() || poses.empty() || poses.size() > kMaxSteps) return false;
  // A ride of 100 steps takes 24 + 100 * 28 = 2824 bytes.
  std::vector<char> bytes(sizeof(Header) + poses.size() * 7 * sizeof(float));
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.level = static_cast<uint32_t>(level);
  h.bike = static_cast<uint32_t>(bike);
  h.steps = static_cast<uint32_t>(poses.size());
  std::memcpy(bytes.data(), &h, sizeof h);
  char* at = bytes.data() + sizeof h;
  for (const Pose& p : poses) {
    const float v[7] = {p.position.x, p.position.y, p.position.z, p.rotation.x,
                        p.rotation.y, p.rotation.z, p.rotation.w};
    std::memcpy(at, v, sizeof v);
    at += sizeof v;
  }

  std::error_code ec;
  const std::filesystem::path dir = file.parent_path();
  std::filesystem::create_directories(dir, ec);
  // rename() works only within one file system, so the temporary file has to be on the target's.
  const std::filesystem::path tmp = engine::ReserveTempFile(file);
  if (tmp.empty()) {
    engine::Log::Error("ghost: cannot write ", file.string(), ": ", std::strerror(errno));
    return false;
  }
  auto fail = [&](const std::string& what) {
    // errno is read before the removal below, which could overwrite it.
    engine::Log::Error("ghost: cannot write ", what, ": ", std::strerror(errno));
    std::filesystem::remove(tmp, ec);
    return false;
  };
  // The new ride reaches the disk before it takes the old one's name, so the file under
  // that name is always one whole ride.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fail(tmp.string());
  bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // The descriptor is closed even after a failed write, and a failing close counts too, since some
  // file systems report a write error only then.
  if (::close(fd) != 0) written = false;
  if (!written) return fail(tmp.string());
  if (::rename(tmp.c_str(), file.c_str()) != 0) return fail(file.string());
  // And the rename itself, before anything is stored that counts on it.
  if (int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return true;
}

bool GhostRecording::Load(const std::filesystem::path& file) {
  poses.clear();
  auto reject = [&](const std::string& why) {
    engine::Log::Warning("ghost: ", file.string(), " ignored: ", why);
    poses.clear();
    return false;
  };
  engine::RegularFile f(file);
  if (f.missing()) return false;  // no best ride yet: nothing to say
  constexpr size_t kPose = 7 * sizeof(float);
  // The limit is the largest file Save can produce: 24 + 30000 * 28 = 840024 bytes.
  std::optional<std::string> bytes = f.ReadAll(sizeof(Header) + kMaxSteps * kPose);
  if (!bytes) return reject(f.reason());
  Header h{};
  if (bytes->size() < sizeof h) return reject("too short");
  std::memcpy(&h, bytes->data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return reject("not a ghost file");
  if (h.version != kVersion) return reject("unknown version");
  // The count must be bounded before it enters the size checks and the resize.
  if (h.steps == 0 || h.steps > kMaxSteps) return reject("bad step count");
  if (bytes->size() < sizeof h + h.steps * kPose) return reject("truncated");
  if (bytes->size() > sizeof h + h.steps * kPose) return reject("trailing bytes");
  poses.resize(h.steps);
  const char* at = bytes->data() + sizeof h;
  for (Pose& p : poses) {
    float v[7];
    std::memcpy(v, at, sizeof v);
    at += sizeof v;
    p.position = {v[0], v[1], v[2]};
    p.rotation = engine::Quaternion(v[3], v[4], v[5], v[6]);
    if (!finite(p)) return reject("damaged pose");
  }
  // Set only once every pose has passed, so a rejected file leaves the old level and bike in
  // place.
  level = static_cast<int>(h.level);
  bike = static_cast<int>(h.bike);
  return true;
}

}  // namespace rr
