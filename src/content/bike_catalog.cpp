/*
 * Reads a JSON list of bikes into BikeInfo records, checking type and range field by field. The
 * helpers stop at the first bad value by throwing a FieldError with its path, such as
 * bikes[3].settings.mass. Load catches it and puts the file's name in front, so a caller gets
 * either a whole catalogue or one line of error text. Get runs Load once on the default path and
 * shares the result from then on.
 */
#include "src/content/bike_catalog.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "src/shared/my_game_prefs.h"

using nlohmann::json;

namespace rr {

namespace {

// Keeps the field's path apart from the complaint. It does not derive from std::exception, so Load
// needs a catch clause just for it.
struct FieldError {
  std::string field, what;
};

// Being noreturn lets the callers use an iterator or value right after the check, with no else
// branch.
[[noreturn]] void fail(const std::string& f, const std::string& w) {
  throw FieldError{f, w};
}

// There is no fallback: a missing key is an error even where BikeInfo has a default.
float num(const json& o, const char* key, const std::string& p, float lo, float hi) {
  auto it = o.find(key);
  std::string f = p + "." + key;
  if (it == o.end()) fail(f, "missing");
  if (!it->is_number()) fail(f, "expected a number");
  double v = it->get<double>();
  // Checked as a double, before the cast, so a value far outside the range never reaches the
  // narrowing.
  if (!std::isfinite(v) || v < lo || v > hi)
    fail(f, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
  return static_cast<float>(v);
}

engine::Color colour(const json& o, const char* key, const std::string& p) {
  auto it = o.find(key);
  std::string f = p + "." + key;
  if (it == o.end()) fail(f, "missing");
  if (!it->is_string()) fail(f, "expected a colour like \"#c0392b\"");
  std::string s = it->get<std::string>();
  // With the length, the '#' and the digits checked here, stoul below can neither throw nor stop
  // halfway: "#c0392b" becomes 0xc0392b.
  if (s.size() != 7 || s[0] != '#' ||
      s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    fail(f, "expected a colour like \"#c0392b\"");
  return engine::Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
}

// Every field of BikeInfo is overwritten here, so its defaults never show in a loaded bike. A new
// field needs its own line, or each bike silently keeps the default.
BikeInfo parseBike(const json& b, const std::string& p) {
  if (!b.is_object()) fail(p, "expected an object");
  BikeInfo i;
  auto name = b.find("name");
  if (name == b.end() || !name->is_string() || name->get<std::string>().empty())
    fail(p + ".name", "expected a name");
  i.name = name->get<std::string>();
  auto price = b.find("price");
  // Compared as long long before it is narrowed to int, so a huge price is refused instead of
  // wrapping round to a small one.
  if (price == b.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
      price->get<long long>() > 10000000)
    fail(p + ".price", "expected a whole number of coins, 0 or more");
  i.price = price->get<int>();
  i.speedBar = num(b, "speed", p, 0, 1);
  i.brakingBar = num(b, "braking", p, 0, 1);
  i.handlingBar = num(b, "handling", p, 0, 1);
  i.body = colour(b, "body", p);
  i.accent = colour(b, "accent", p);
  auto st = b.find("settings");
  if (st == b.end() || !st->is_object()) fail(p + ".settings", "expected an object");
  std::string s = p + ".settings";
  i.mass = num(*st, "mass", s, 100, 5000);
  i.bikePower = num(*st, "bikePower", s, 1, 2000);
  i.shiftPower = num(*st, "shiftPower", s, 1, 3000);
  i.brakePower = num(*st, "brakePower", s, 0, 100000);
  i.springs = num(*st, "springs", s, 1000, 500000);
  i.dampers = num(*st, "dampers", s, 0, 100000);
  i.maxSteerAngle = num(*st, "maxSteerAngle", s, 1, 60);
  i.maxTurn = num(*st, "maxTurn", s, 0, 5);
  i.stiffness = num(*st, "stiffness", s, 0.1f, 10);
  i.LimitForwardSpeed = num(*st, "LimitForwardSpeed", s, 10, 1000);
  i.shiftUpRPM = num(*st, "shiftUpRPM", s, 1000, 5500);
  i.shiftDownRPM = num(*st, "shiftDownRPM", s, 100, 5000);
  // The two ranges overlap, so each value can pass alone while the pair is wrong: up at 1500 with
  // down at 2000. Equal values are refused too.
  if (i.shiftDownRPM >= i.shiftUpRPM) fail(s + ".shiftDownRPM", "must be below shiftUpRPM");
  auto com = st->find("centreOfMass");
  if (com == st->end() || !com->is_array() || com->size() != 3)
    fail(s + ".centreOfMass", "expected [x, y, z] in metres");
  float xyz[3];
  for (size_t k = 0; k < 3; ++k) {
    const json& v = (*com)[k];
    std::string f = s + ".centreOfMass[" + std::to_string(k) + "]";
    if (!v.is_number()) fail(f, "expected a number");
    double m = v.get<double>();
    if (!std::isfinite(m) || m < -3.0 || m > 3.0) fail(f, "must be between -3 and 3 metres");
    xyz[k] = static_cast<float>(m);
  }
  i.centreOfMass = {xyz[0], xyz[1], xyz[2]};
  auto g = st->find("gears");
  if (g == st->end() || !g->is_array() || g->size() < 2)
    fail(s + ".gears", "expected a reverse ratio and at least one forward ratio");
  // BikeInfo starts with six ratios of its own; without the clear the file's ratios would be added
  // behind them.
  i.gears.clear();
  for (size_t k = 0; k < g->size(); ++k) {
    const json& v = (*g)[k];
    std::string f = s + ".gears[" + std::to_string(k) + "]";
    if (!v.is_number()) fail(f, "expected a number");
    float r = v.get<float>();
    // Index 0 is the reverse gear and must be negative, all later ones positive. The order of the
    // forward ratios is not checked.
    if (!std::isfinite(r) || (k == 0 ? r >= 0 : r <= 0))
      fail(f, k == 0 ? "reverse must be below 0" : "forward gears must be above 0");
    i.gears.push_back(r);
  }
  return i;
}

}  // namespace

// assetsPath has to be set before the first Get, because the catalogue found there is kept.
std::filesystem::path BikeCatalog::DefaultPath() {
  return engine::Application::assetsPath / "bikes.json";
}

// One bad bike refuses the whole list. The result is empty exactly when the load failed.
std::optional<BikeCatalog> BikeCatalog::Load(const std::filesystem::path& file,
                                             std::string& error) {
  std::string fname = file.filename().string();
  std::optional<std::string> in = engine::RegularFile::Read(file, error);
  if (!in) return std::nullopt;
  try {
    json root = json::parse(*in);
    if (!root.is_object()) fail("(top)", "expected an object");
    auto list = root.find("bikes");
    if (list == root.end() || !list->is_array()) fail("bikes", "expected a list");
    if (list->empty() || list->size() > static_cast<size_t>(MyGamePrefs::kBikeCount))
      fail("bikes", "expected 1 to 10 bikes");
    BikeCatalog c;
    for (size_t k = 0; k < list->size(); ++k)
      c.bikes.push_back(parseBike((*list)[k], "bikes[" + std::to_string(k) + "]"));
    return c;
  } catch (const json::parse_error& e) {
    error = fname + ": not valid JSON (" + e.what() + ")";
  } catch (const FieldError& e) {
    error = fname + ": " + e.field + ": " + e.what;
  } catch (const json::exception& e) {
    // Takes the library's other errors, such as a number too large for a double. The parse_error
    // clause must stay above it, since that type derives from this one.
    error = fname + ": " + e.what();
  }
  return std::nullopt;
}

// A failed load is kept as well and not tried again, so callers must check that the list has bikes
// before they index it.
const BikeCatalog& BikeCatalog::Get() {
  static BikeCatalog catalog = [] {
    std::string err;
    auto c = Load(DefaultPath(), err);
    if (!c) {
      engine::Log::Error(err);
      return BikeCatalog{};
    }
    return *c;
  }();
  return catalog;
}

}  // namespace rr
