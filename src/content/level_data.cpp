/*
 * Loads level files from JSON into LevelData, checking types, ranges and list lengths, and can
 * write a new list of rings back into a file. Full and summary loads both pass through read(),
 * which turns a thrown FieldError into error text, and both check their common fields in
 * parseSummary. A summary picks just those fields with a streaming parser and stops early. The
 * loaders that take a level number also compare it with the number inside the file.
 * WriteLevelRings edits the JSON itself, so keys that LevelData does not know survive.
 */
#include "src/content/level_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/regular_file.h"
#include "engine/core/temp_file.h"
#include "engine/math/mathf.h"
#include "src/shared/game_names.h"

using engine::Vector3;
using nlohmann::json;

namespace rr {

namespace {

// What a level may hold: the shipped levels stay well inside each, and a level far
// past them (a ring a billion metres out, 200 000 coins) would never finish loading.
// assets/levels/README.md lists them for the designers.
constexpr float kReach = 600.0f;  // x and z from the middle: the ground ends there
constexpr float kLowest = -50.0f, kHighest = 200.0f;
constexpr float kLargest = 200.0f;  // metres, any side of a ring, area or piece
constexpr float kLargestScale = 10.0f;
constexpr int kLongestTime = 3600, kLargestReward = 100000;
// 4 << 20 is 4194304. The loader and the ring writer pass the same limit, so they accept the same
// files.
constexpr std::uint64_t kLargestFile = std::uint64_t{4} << 20;
struct ListLimit {
  const char* key;
  size_t most;
};
// The keys must match those parse() hands to list(); a list whose key is not named here has no
// cap.
constexpr ListLimit kListLimits[] = {{"rings", 100},     {"coins", 1000},   {"hazards", 200},
                                     {"obstacles", 200}, {"boosters", 200}, {"water", 200},
                                     {"ramps", 200},     {"props", 2000}};

// Thrown inside the parser only; turned into the error text by read().
struct FieldError {
  std::string field, what;
};

[[noreturn]] void fail(const std::string& field, const std::string& what) {
  throw FieldError{field, what};
}

// An empty path stands for the top level, so messages read "level" there and "start.position"
// further in. The reference points into obj and is good only while that document lives.
const json& need(const json& obj, const char* key, const std::string& path) {
  if (!obj.is_object()) fail(path, "expected an object");
  auto it = obj.find(key);
  if (it == obj.end()) fail(path.empty() ? key : path + "." + key, "missing");
  return *it;
}

std::string sub(const std::string& path, const char* key) {
  return path.empty() ? key : path + "." + key;
}

float number(const json& v, const std::string& field) {
  if (!v.is_number()) fail(field, "expected a number");
  double d = v.get<double>();
  // 1e39 is a fine double, but infinite as a float.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    fail(field, "not a finite number");
  return static_cast<float>(d);
}

// The default covers an absent key only; a null or a text is an error. find() also comes back
// empty on a value that is no object, so callers run need() on the same entry first to have that
// refused.
float numberOr(const json& obj, const char* key, const std::string& path, float def) {
  auto it = obj.find(key);
  return it == obj.end() ? def : number(*it, sub(path, key));
}

// The limit itself is allowed, zero is not. The message prints the limit cut to an int, so limits
// should be whole numbers.
float positive(const json& obj, const char* key, const std::string& path, float def,
               float most = kLargest) {
  float v = numberOr(obj, key, path, def);
  if (v <= 0.0f) fail(sub(path, key), "must be above 0");
  if (v > most) fail(sub(path, key), "must be at most " + std::to_string(static_cast<int>(most)));
  return v;
}

int integer(const json& v, const std::string& field) {
  // A value written as 90.0 counts as floating point and is refused.
  if (!v.is_number_integer()) fail(field, "expected a whole number");
  return v.get<int>();
}

// The index goes into the field's name, so a bad height is reported as "start.position[1]".
Vector3 vec3(const json& v, const std::string& field) {
  if (!v.is_array() || v.size() != 3) fail(field, "expected 3 numbers");
  return {number(v[0], field + "[0]"), number(v[1], field + "[1]"), number(v[2], field + "[2]")};
}

// A point of the level: on or near the valley's ground.
Vector3 position(const json& v, const std::string& field) {
  Vector3 p = vec3(v, field);
  // Each axis is checked by itself, so the allowed ground is a square: x 600 with z 600 passes,
  // though that corner is about 849 m from the middle.
  if (std::fabs(p.x) > kReach || std::fabs(p.z) > kReach)
    fail(field, "x and z must lie within " + std::to_string(static_cast<int>(kReach)) +
                    " m of the middle");
  if (p.y < kLowest || p.y > kHighest)
    fail(field, "y must lie between " + std::to_string(static_cast<int>(kLowest)) + " and " +
                    std::to_string(static_cast<int>(kHighest)) + " m");
  return p;
}

Vector3 size3(const json& v, const std::string& field) {
  Vector3 s = vec3(v, field);
  if (s.x <= 0 || s.y <= 0 || s.z <= 0) fail(field, "every side must be above 0");
  if (s.x > kLargest || s.y > kLargest || s.z > kLargest)
    fail(field, "every side must be at most " + std::to_string(static_cast<int>(kLargest)) + " m");
  return s;
}

// The default stands in for an absent key only; an empty text in the file is returned as it is.
std::string text(const json& obj, const char* key, const std::string& path, std::string def) {
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_string()) fail(sub(path, key), "expected a text");
  return it->get<std::string>();
}

// An absent list gives nullptr, which parse() takes as empty for everything but rings. The length
// is checked before any entry is read, so an oversized list costs no further work. The pointer
// leads into root.
const json* list(const json& root, const char* key) {
  auto it = root.find(key);
  if (it == root.end()) return nullptr;
  if (!it->is_array()) fail(key, "expected a list");
  for (const ListLimit& l : kListLimits)
    if (std::string_view(l.key) == key && it->size() > l.most)
      fail(key,
           "at most " + std::to_string(l.most) + " entries, found " + std::to_string(it->size()));
  return &*it;
}

std::string at(const char* key, size_t i) {
  return std::string(key) + "[" + std::to_string(i) + "]";
}

// Reads what the box-shaped entries have in common. Kind, tag, trigger and pitch are left to the
// callers, which set them afterwards.
LevelData::Box box(const json& e, const std::string& p, bool withSize) {
  LevelData::Box b;
  b.position = position(need(e, "position", p), sub(p, "position"));
  if (withSize) b.size = size3(need(e, "size", p), sub(p, "size"));
  b.yaw = numberOr(e, "yaw", p, 0.0f);
  return b;
}

// Runs for full and summary loads alike. A top-level key read here must also be in the picker's
// list in read(), or each summary would report it missing while full loads work.
void parseSummary(const json& root, LevelData& d) {
  if (!root.is_object()) fail("(top)", "expected an object");
  d.number = integer(need(root, "level", ""), "level");
  if (d.number < 1 || d.number > 20) fail("level", "must be 1..20");
  d.time = integer(need(root, "time", ""), "time");
  if (d.time <= 0) fail("time", "must be above 0 seconds");
  if (d.time > kLongestTime)
    fail("time", "must be at most " + std::to_string(kLongestTime) + " seconds");
  d.reward = integer(need(root, "reward", ""), "reward");
  if (d.reward < 0) fail("reward", "must not be negative");
  if (d.reward > kLargestReward)
    fail("reward", "must be at most " + std::to_string(kLargestReward) + " coins");
  const json& start = need(root, "start", "");
  d.startPosition = position(need(start, "position", "start"), "start.position");
  d.startYaw = numberOr(start, "yaw", "start", 0.0f);
}

// Goes through the lists in a fixed order and throws at the first bad field, so a level comes back
// whole or not at all, and a file with several mistakes shows them one at a time.
LevelData parse(const json& root) {
  LevelData d;
  parseSummary(root, d);
  // A level without a ring would be won the moment it starts.
  const json* rings = list(root, "rings");
  if (!rings || rings->empty()) fail("rings", "at least one ring is needed");
  for (size_t i = 0; i < rings->size(); ++i) {
    const json& e = (*rings)[i];
    std::string p = at("rings", i);
    LevelData::Ring r;
    r.position = position(need(e, "position", p), sub(p, "position"));
    r.yaw = numberOr(e, "yaw", p, 0.0f);
    r.size = positive(e, "size", p, 6.0f);
    d.rings.push_back(r);
  }
  if (const json* coins = list(root, "coins"))
    for (size_t i = 0; i < coins->size(); ++i)
      d.coins.push_back(position((*coins)[i], at("coins", i)));
  if (const json* hz = list(root, "hazards"))
    for (size_t i = 0; i < hz->size(); ++i) {
      std::string p = at("hazards", i);
      LevelData::Box b = box((*hz)[i], p, true);
      b.kind = text((*hz)[i], "kind", p, "spikes");
      if (b.kind != "spikes" && b.kind != "fire")
        fail(sub(p, "kind"), "must be \"spikes\" or \"fire\"");
      d.hazards.push_back(b);
    }
  if (const json* ob = list(root, "obstacles"))
    for (size_t i = 0; i < ob->size(); ++i) {
      std::string p = at("obstacles", i);
      const json& e = (*ob)[i];
      LevelData::Box b = box(e, p, true);
      // An obstacle without the key is no trigger, whatever Box starts with.
      b.trigger = false;
      if (auto it = e.find("trigger"); it != e.end()) {
        if (!it->is_boolean()) fail(sub(p, "trigger"), "expected true or false");
        b.trigger = it->get<bool>();
      }
      b.tag = text(e, "tag", p, Tags::kObstacle);
      // An obstacle that is no trigger may have a longer tag as long as kObstacle is within it,
      // while a trigger needs exactly kObstacle. Leaving the tag out satisfies both.
      if (b.tag.find(Tags::kObstacle) == std::string::npos)
        fail(sub(p, "tag"), "must contain \"Obstacle\"");
      if (b.trigger && b.tag != Tags::kObstacle)
        fail(sub(p, "tag"), "a trigger obstacle must be tagged exactly \"Obstacle\"");
      // Any text passes here, unlike the kinds of hazards and props, which are held against fixed
      // names.
      b.kind = text(e, "kind", p, "crate");
      d.obstacles.push_back(b);
    }
  if (const json* bo = list(root, "boosters"))
    for (size_t i = 0; i < bo->size(); ++i) {
      std::string p = at("boosters", i);
      LevelData::Pad pad;
      pad.position = position(need((*bo)[i], "position", p), sub(p, "position"));
      pad.yaw = numberOr((*bo)[i], "yaw", p, 0.0f);
      d.boosters.push_back(pad);
    }
  if (const json* w = list(root, "water"))
    for (size_t i = 0; i < w->size(); ++i) d.water.push_back(box((*w)[i], at("water", i), true));
  if (const json* r = list(root, "ramps"))
    for (size_t i = 0; i < r->size(); ++i) {
      std::string p = at("ramps", i);
      LevelData::Box b = box((*r)[i], p, true);
      b.pitch = numberOr((*r)[i], "pitch", p, 12.0f);
      // Both ends are excluded: a ramp of 0 or of 45 degrees is refused. Without the key it gets
      // 12.
      if (b.pitch <= 0.0f || b.pitch >= 45.0f)
        fail(sub(p, "pitch"), "must be between 0 and 45 degrees");
      d.ramps.push_back(b);
    }
  if (const json* pr = list(root, "props"))
    for (size_t i = 0; i < pr->size(); ++i) {
      std::string p = at("props", i);
      const json& e = (*pr)[i];
      LevelData::Prop prop;
      // The empty default is not among the known kinds, so a prop without a kind fails below as
      // unknown. An entry that is no object ends the same way.
      prop.kind = text(e, "kind", p, "");
      static const char* kinds[] = {"tree", "pine", "rock", "bush", "ice", "log", "flag"};
      bool known = false;
      for (const char* k : kinds) known = known || prop.kind == k;
      if (!known) fail(sub(p, "kind"), "unknown prop \"" + prop.kind + "\"");
      prop.position = position(need(e, "position", p), sub(p, "position"));
      prop.scale = positive(e, "scale", p, 1.0f, kLargestScale);
      prop.yaw = numberOr(e, "yaw", p, 0.0f);
      d.props.push_back(prop);
    }
  return d;
}

// Keeps the top-level values named in `keys` of a JSON object and stops reading once
// it has them all; the values in between are scanned but never built.
class TopLevelPicker : public nlohmann::json_sax<json> {
 public:
  // The keys should differ from one another, since the early stop compares their number with the
  // number of values picked. If one is absent from the file, the parser runs to the end and need()
  // reports it later.
  explicit TopLevelPicker(std::vector<std::string> keys) : keys_(std::move(keys)) {}

  json picked = json::object();  // a null when the top is no object
  std::string syntaxError;

  // Each handler answers whether to go on; false makes the parser stop.
  bool null() override { return scalar(nullptr); }
  bool boolean(bool v) override { return scalar(v); }
  bool number_integer(number_integer_t v) override { return scalar(v); }
  bool number_unsigned(number_unsigned_t v) override { return scalar(v); }
  bool number_float(number_float_t v, const string_t&) override { return scalar(v); }
  bool string(string_t& v) override { return scalar(v); }
  bool binary(binary_t& v) override { return scalar(json::binary(v)); }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    // Depth 1 means a key of the top object, the only place where a pick can begin. The contains()
    // test keeps the first value of a repeated key. Deeper keys go to innerKey_; one variable is
    // enough, because a member's key always comes directly before its value.
    if (depth_ == 1) {
      taking_ = std::find(keys_.begin(), keys_.end(), k) != keys_.end() && !picked.contains(k);
      topKey_ = k;
    } else {
      innerKey_ = k;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    syntaxError = e.what();
    return false;
  }

 private:
  // Stores a value where it belongs and returns its address. For "start": {"position": [1, 2, 3]}
  // the object goes into picked under topKey_, the array into that object under innerKey_, and the
  // numbers are appended to the array. The addresses in open_ stay good because a container gets
  // its next entry only after the one before has been closed and popped, so a growing array never
  // moves an open child.
  json* place(json v) {
    if (open_.empty()) return &(picked[topKey_] = std::move(v));
    json& in = *open_.back();
    if (in.is_object()) return &(in[innerKey_] = std::move(v));
    in.push_back(std::move(v));
    return &in.back();
  }
  // A picked value is complete: false stops the parser once every key has one.
  bool taken() {
    taking_ = false;
    return picked.size() < keys_.size();
  }
  bool scalar(json v) {
    // The whole document is a single value such as 42. The null makes parseSummary refuse it as
    // "(top)".
    if (depth_ == 0) {
      picked = nullptr;
      return false;
    }
    if (!taking_) return true;
    place(std::move(v));
    // With no container open, the scalar was itself the value of a top-level key, so the pick is
    // complete; otherwise it was one member of something still open.
    return open_.empty() ? taken() : true;
  }
  bool open(json container) {
    // The test sees the depth before this container. The outermost one is not stored, as picked
    // already stands for it, and an array there ends the parse. Skipped containers are counted
    // too, or key() would mistake their members for top-level keys.
    if (depth_++ == 0) {
      if (!container.is_object()) picked = nullptr;
      return container.is_object();
    }
    if (taking_) open_.push_back(place(std::move(container)));
    return true;
  }
  bool close() {
    // Goes down for skipped containers as well, to match open(). Only containers of a pick are on
    // open_, and closing the last of them completes the value.
    --depth_;
    if (!taking_ || open_.empty()) return true;
    open_.pop_back();
    return open_.empty() ? taken() : true;
  }

  std::vector<std::string> keys_;
  int depth_ = 0;
  bool taking_ = false;
  std::string topKey_, innerKey_;
  std::vector<json*> open_;  // containers of the value being picked, innermost last
};

}  // namespace

std::filesystem::path LevelFilePath(int level) {
  char name[32];
  // Pads to two digits: 3 gives level_03.json and 12 gives level_12.json. Even the longest int
  // fits into 32 characters.
  std::snprintf(name, sizeof name, "level_%02d.json", level);
  return engine::Application::assetsPath / "levels" / name;
}

namespace {

// Opens, parses and checks a level file; `summaryOnly` reads and checks only the fields
// of LoadLevelSummary.
std::optional<LevelData> read(const std::filesystem::path& file, bool summaryOnly,
                              std::string& error) {
  std::string fname = file.filename().string();
  std::optional<std::string> in = engine::RegularFile::Read(file, error, kLargestFile);
  if (!in) return std::nullopt;
  json root;
  if (summaryOnly) {
    TopLevelPicker picker({"level", "time", "reward", "start"});
    // The result is false after a finished pick as well as after a syntax error, so it is ignored
    // and syntaxError tells the two apart.
    json::sax_parse(*in, &picker);
    if (!picker.syntaxError.empty()) {
      error = fname + ": not valid JSON (" + picker.syntaxError + ")";
      return std::nullopt;
    }
    root = std::move(picker.picked);
  } else {
    try {
      root = json::parse(*in);
    } catch (const json::parse_error& e) {
      error = fname + ": not valid JSON (" + e.what() + ")";
      return std::nullopt;
    }
  }
  try {
    LevelData d;
    if (summaryOnly)
      parseSummary(root, d);
    else
      d = parse(root);
    // The parsers see only the JSON, so the path is filled in here, once the checks have passed.
    d.file = file.string();
    return d;
  } catch (const FieldError& e) {
    error = fname + ": " + e.field + ": " + e.what;
  } catch (const json::exception& e) {
    error = fname + ": " + e.what();
  }
  return std::nullopt;
}

// The file of level N must say it is level N.
std::optional<LevelData> ofLevel(std::optional<LevelData> d, int level, std::string& error) {
  // An empty d passes straight through, which keeps the error read() has written. A level_07.json
  // that says level 3 is refused here.
  if (d && d->number != level) {
    error = LevelFilePath(level).filename().string() + ": level: says " +
            std::to_string(d->number) + ", expected " + std::to_string(level);
    return std::nullopt;
  }
  return d;
}

}  // namespace

// Takes any path, so the number inside is checked for its range but not against the file's name.
std::optional<LevelData> LoadLevelData(const std::filesystem::path& file, std::string& error) {
  return read(file, false, error);
}

std::optional<LevelData> LoadLevel(int level, std::string& error) {
  return ofLevel(read(LevelFilePath(level), false, error), level, error);
}

// The lists stay empty and their mistakes go unnoticed, so a good summary does not promise that
// LoadLevel will accept the same file.
std::optional<LevelData> LoadLevelSummary(int level, std::string& error) {
  return ofLevel(read(LevelFilePath(level), true, error), level, error);
}

// Replaces the whole list of rings with one ring per point, in the order given. Until the final
// rename only the temporary file is written to, so the earlier failures leave the level as it was.
bool WriteLevelRings(const std::filesystem::path& file, const std::vector<Vector3>& points,
                     float size, std::string& error) {
  if (points.empty()) {
    error = file.filename().string() + ": rings: at least one ring is needed; nothing written";
    return false;
  }
  json root;
  {
    std::optional<std::string> in = engine::RegularFile::Read(file, error, kLargestFile);
    if (!in) return false;
    try {
      root = json::parse(*in);
    } catch (const json::parse_error& e) {
      error = file.filename().string() + ": not valid JSON (" + e.what() + ")";
      return false;
    }
  }
  json rings = json::array();
  for (size_t i = 0; i < points.size(); ++i) {
    Vector3 p = points[i];
    // Each ring faces the next point. The last has none and keeps the direction it was reached in;
    // a lone point uses forward(). For (0,0,0), (0,0,10), (10,0,10) the yaws are 0, 90 and 90.
    Vector3 dir = i + 1 < points.size() ? points[i + 1] - p
                                        : (i > 0 ? p - points[i - 1] : Vector3::forward());
    // With x first, the angle is measured from +z towards +x, and height plays no part. Two equal
    // points in a row give atan2(0, 0), which is 0.
    float yaw = std::atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg;
    auto round2 = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    // Half the size is added to the height, so a larger ring sits higher: a point at y 1.8 with
    // size 6 is written as 4.0. The braces around name and value pairs become a JSON object, the
    // three bare numbers an array.
    rings.push_back({{"position", {round2(p.x), round2(p.y - 0.8f + size * 0.5f), round2(p.z)}},
                     {"yaw", round2(yaw)},
                     {"size", size}});
  }
  root["rings"] = rings;
  // Written beside and moved over, so a failed write never leaves half a level.
  std::filesystem::path tmp = engine::ReserveTempFile(file);
  if (tmp.empty()) {
    error = file.filename().string() + ": cannot be written";
    return false;
  }
  std::error_code ec;
  {
    // The stream has a block of its own so that the file is closed before the rename; Windows can
    // refuse to move an open file.
    std::ofstream out(tmp);
    // The library keeps object keys sorted, so the file comes out in alphabetical order with its
    // own indentation, not in the layout it was written in by hand.
    if (out) out << root.dump(2) << "\n";
    // A full disk may show only when the buffer is flushed, so the check waits until then. A
    // stream that never opened is caught here too.
    if (!out.flush()) {
      error = file.filename().string() + ": write failed";
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  // Replaces the old file in one step, and with ec it reports failure without throwing.
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    // The message must be taken first, since remove() below overwrites ec.
    error = file.filename().string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace rr
