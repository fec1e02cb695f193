/*
 * Stores one ride's poses in a binary file and reads them back. Save writes a header and the steps
 * to a temporary file and renames it over the target once the bytes are out. Load checks the
 * header before it sizes the pose list, then checks each pose, and drops them all at the first
 * fault. Values are written as they lie in memory, so a file suits machines with the same byte
 * order.
 */
#include "src/game/ghost_recording.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace rr {

namespace {
constexpr char kMagic[8] = {'R', 'R', 'G', 'H', 'O', 'S', 'T', '\0'};
// Ten minutes of steps: more than any level's clock allows.
constexpr uint32_t kMaxSteps = 30000;

// Written byte for byte: 8 bytes of magic and four 32-bit fields make 24, with no padding. A
// change of fields or order makes existing files unreadable and calls for a new kVersion.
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
}  // namespace

std::filesystem::path GhostRecording::FileFor(int level, int bike) {
  std::filesystem::path dir = engine::Application::persistentDataPath;
  // Falls back to the folder of the preference file. If that is unknown too, the path is empty and
  // Save turns it down.
  if (dir.empty() && !engine::PlayerPrefs::path().empty())
    dir = engine::PlayerPrefs::path().parent_path();
  if (dir.empty()) return {};
  char name[48];
  // Level 3 on bike 1 gives level_03_bike_1.ghost.
  std::snprintf(name, sizeof name, "level_%02d_bike_%d.ghost", level, bike);
  return dir / "ghosts" / name;
}

bool GhostRecording::Save(const std::filesystem::path& file) const {
  if (file.empty() || poses.empty() || poses.size() > kMaxSteps) return false;
  std::error_code ec;
  // The error is not looked at here: without the folder the stream fails to open, and the flush
  // test below reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path tmp = file;
  // The temporary file sits beside the target, so the rename stays within one folder.
  tmp += ".tmp";
  {
    // The inner scope closes the stream before the rename, which some platforms refuse for an open
    // file.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.level = static_cast<uint32_t>(level);
    h.bike = static_cast<uint32_t>(bike);
    h.steps = static_cast<uint32_t>(poses.size());
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    for (const Pose& p : poses) {
      const float v[7] = {p.position.x, p.position.y, p.position.z, p.rotation.x,
                          p.rotation.y, p.rotation.z, p.rotation.w};
      out.write(reinterpret_cast<const char*>(v), sizeof v);
    }
    // A failed stream stays failed, so this one test covers the opening and the writes above as
    // well.
    if (!out.flush()) {
      engine::Log::Error("ghost: cannot write ", tmp.string());
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    engine::Log::Error("ghost: cannot write ", file.string(), ": ", ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

bool GhostRecording::Load(const std::filesystem::path& file) {
  poses.clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // no best ride yet: nothing to say
  auto reject = [&](const char* why) {
    engine::Log::Warning("ghost: ", file.string(), " ignored: ", why);
    poses.clear();
    return false;
  };
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return reject("too short");
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return reject("not a ghost file");
  if (h.version != kVersion) return reject("unknown version");
  // Bounds the allocation below; a damaged count could otherwise ask for billions of poses.
  if (h.steps == 0 || h.steps > kMaxSteps) return reject("bad step count");
  poses.resize(h.steps);
  for (Pose& p : poses) {
    float v[7];
    if (!in.read(reinterpret_cast<char*>(v), sizeof v)) return reject("truncated");
    p.position = {v[0], v[1], v[2]};
    p.rotation = engine::Quaternion(v[3], v[4], v[5], v[6]);
    if (!finite(p)) return reject("damaged pose");
  }
  if (in.peek() != std::char_traits<char>::eof()) return reject("trailing bytes");
  // Set last, so a rejected file leaves the earlier level and bike numbers in place.
  level = static_cast<int>(h.level);
  bike = static_cast<int>(h.bike);
  return true;
}

}  // namespace rr
