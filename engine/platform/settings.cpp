/*
 * Keeps a process-wide map from dotted key to a typed value with its default and range, and
 * changes it from code, a JSON file or command-line text. The variant alternative a key was
 * defined with is its type, and JSON values are converted to that type and checked against the
 * range before they are stored. Loading parses the whole text first, then walks the nested
 * objects, storing good values and collecting errors for the rest. Keys therefore have to be
 * defined before a file is loaded. The map has no lock of its own.
 */
#include "engine/platform/settings.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"
#include "engine/core/storage_folders.h"
#include "engine/math/float_text.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Alternative index == Settings::Type.
using Value = std::variant<bool, int, float, std::string, std::vector<std::string>>;

// Both values hold the same alternative, so either tells the type. The bounds are doubles because
// a double holds every int and float exactly.
struct Entry {
  Value defaultValue;
  Value value;
  double min = 0, max = 0;  // numbers only, both ends included
};

// Built on first use, so it exists whenever the first define runs. It has to stay an ordered map:
// isGroup finds the keys of a group by their sorted position.
std::map<std::string, Entry>& registry() {
  static std::map<std::string, Entry> r;
  return r;
}

Settings::Type typeOfValue(const Value& v) {
  return static_cast<Settings::Type>(v.index());
}

const char* expected(Settings::Type t) {
  switch (t) {
    case Settings::Type::Bool:
      return "true or false";
    case Settings::Type::Int:
      return "a whole number";
    case Settings::Type::Float:
      return "a number";
    case Settings::Type::String:
      return "a string";
    case Settings::Type::StringList:
      return "a list of strings";
  }
  return "?";
}

// Shortest text that reads back as the same float, so 0.8f is shown 0.8.
std::string floatText(double f) {
  // Bounds arrive as doubles, where 0.8f has become 0.800000011920929. Narrowing first brings back
  // the float whose shortest text is 0.8.
  return ShortestFloatText(static_cast<float>(f));
}

bool isNumber(Settings::Type t) {
  return t == Settings::Type::Int || t == Settings::Type::Float;
}

// What a key takes, its range included.
std::string expected(const Entry& e) {
  Settings::Type t = typeOfValue(e.value);
  if (!isNumber(t)) return expected(t);
  // to_string on a double would show a bound of 10 as 10.000000, so an int's bounds go through
  // long long: "a whole number from 0 to 10".
  auto shown = [t](double v) {
    return t == Settings::Type::Int ? std::to_string(static_cast<long long>(v)) : floatText(v);
  };
  return std::string(expected(t)) + " from " + shown(e.min) + " to " + shown(e.max);
}

bool inRange(const Entry& e, const Value& v) {
  switch (typeOfValue(v)) {
    case Settings::Type::Int:
      return std::get<int>(v) >= e.min && std::get<int>(v) <= e.max;
    // A NaN fails both comparisons, so it counts as out of range.
    case Settings::Type::Float:
      return std::get<float>(v) >= e.min && std::get<float>(v) <= e.max;
    default:
      return true;
  }
}

// Describes a JSON value for an error message. Long text is cut to 37 bytes plus three dots, 40 in
// all, and an object is named without its contents.
std::string found(const json& v) {
  std::string shown = v.dump();
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  switch (v.type()) {
    case json::value_t::boolean:
      return "a boolean (" + shown + ")";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number (" + shown + ")";
    case json::value_t::string:
      return "a string (" + shown + ")";
    case json::value_t::array:
      return "a list (" + shown + ")";
    case json::value_t::object:
      return "an object";
    default:
      return "null";
  }
}

// Settings nest a few levels deep. A file nested far deeper is refused while it is
// parsed: walking it, or showing it in an error, would run out of stack.
constexpr int kDeepest = 32;
// Thrown out of the parser callback to end the parse at once. It is not one of the library's
// exceptions, so loadFile catches it apart from a syntax error.
struct TooDeep {};

json parseSettings(const std::string& text) {
  // The outermost object or list starts at depth 0, so 32 levels pass and the start of a 33rd
  // throws.
  json::parser_callback_t limit = [](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kDeepest)
      throw TooDeep{};
    return true;
  };
  // With exceptions on, bad JSON throws before a document is returned, which is why a broken file
  // changes no setting.
  return json::parse(text, limit, true, /*ignore_comments=*/true);
}

// Converts a JSON value for `e`, a number within its range; on failure `why` says what was
// wrong.
std::optional<Value> fromJson(const json& v, const Entry& e, std::string& why) {
  const Settings::Type t = typeOfValue(e.value);
  const std::string expects = "expects " + expected(e) + ", found ";
  switch (t) {
    case Settings::Type::Bool:
      if (v.is_boolean()) return v.get<bool>();
      break;
    case Settings::Type::Int:
      if (v.is_number()) {
        bool fits;
        std::int64_t whole = 0;
        // The parser stores whole numbers without a minus sign as unsigned. They are compared
        // before narrowing, or 18446744073709551615 would wrap to -1 and could pass. The test for
        // a negative maximum comes first because casting a negative double to unsigned is
        // undefined.
        if (v.is_number_unsigned()) {
          std::uint64_t u = v.get<std::uint64_t>();
          fits = e.max >= 0 && u <= static_cast<std::uint64_t>(e.max) &&
                 static_cast<double>(u) >= e.min;
          whole = fits ? v.get<std::int64_t>() : 0;
        } else if (v.is_number_integer()) {
          whole = v.get<std::int64_t>();
          fits = whole >= e.min && whole <= e.max;
        } else {
          // JSON has one kind of number, so 3.0 is as whole as 3.
          double d = v.get<double>();
          if (std::trunc(d) != d) {
            why = expects + found(v) + ", not a whole number";
            return std::nullopt;
          }
          // 1e300 counts as whole too, so the range is tested before the cast, which is undefined
          // for a double that does not fit.
          fits = d >= e.min && d <= e.max;
          whole = fits ? static_cast<std::int64_t>(d) : 0;
        }
        // The narrowing loses nothing: an int key's bounds were ints when it was defined.
        if (fits) return static_cast<int>(whole);
        why = expects + found(v) + ", out of range";
        return std::nullopt;
      }
      break;
    case Settings::Type::Float:
      if (v.is_number()) {
        // Narrowed before the range test, so that 0.8 in a file equals a bound of 0.8f. As a
        // double it lies slightly below that bound and would fail as a minimum. A number too large
        // for a float becomes infinity and is refused.
        float f = static_cast<float>(v.get<double>());
        if (std::isfinite(f) && f >= e.min && f <= e.max) return f;
        why = expects + found(v) + ", out of range";
        return std::nullopt;
      }
      break;
    case Settings::Type::String:
      if (v.is_string()) return v.get<std::string>();
      break;
    case Settings::Type::StringList:
      if (v.is_array()) {
        std::vector<std::string> list;
        // One element that is not a string refuses the whole list, so the key keeps its old list.
        // The reported position counts from 1.
        for (size_t i = 0; i < v.size(); ++i) {
          if (!v[i].is_string()) {
            why = expects + found(v[i]) + " at position " + std::to_string(i + 1);
            return std::nullopt;
          }
          list.push_back(v[i].get<std::string>());
        }
        return list;
      }
      break;
  }
  // Reached when the JSON type does not suit the key at all; range and list errors have returned
  // earlier with their own text.
  why = expects + found(v);
  return std::nullopt;
}

// Whether some defined key lies below `key` in the file's nesting.
bool isGroup(const std::string& key) {
  // The dot keeps "ads" from matching a key such as "adsMode". lower_bound gives the first key not
  // below "ads.", so if any key starts with that prefix, it is this one.
  const std::string prefix = key + ".";
  auto it = registry().lower_bound(prefix);
  return it != registry().end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// Walks one level, with `group` as the dotted path so far, empty at the top. For { "ads": {
// "fillRate": 0.5 } } it finds that "ads" is a group, calls itself, and then looks up
// "ads.fillRate". Values are stored during the walk, so an error stops neither the keys before it
// nor those after it.
void applyObject(const json& object, const std::string& group, const std::string& where,
                 std::vector<std::string>& errors) {
  for (const auto& [name, v] : object.items()) {
    const std::string key = group.empty() ? name : group + "." + name;
    auto it = registry().find(key);
    // Tested before the lookup result is used: "ads.fillRate" written as one name would otherwise
    // be found in the registry and accepted.
    if (name.find('.') != std::string::npos) {
      errors.push_back(where + ": unknown key \"" + key +
                       "\" (dotted names are written as nested objects)");
    } else if (it != registry().end()) {
      std::string why;
      if (std::optional<Value> value = fromJson(v, it->second, why))
        it->second.value = std::move(*value);
      else
        errors.push_back(where + ": key \"" + key + "\" " + why);
    } else if (isGroup(key)) {
      if (v.is_object())
        applyObject(v, key, where, errors);
      else
        errors.push_back(where + ": key \"" + key + "\" expects an object of settings, found " +
                         found(v));
    } else {
      errors.push_back(where + ": unknown key \"" + key + "\"");
    }
  }
}

// nlohmann reports a byte offset; people look for a line and a column.
std::string parseErrorText(const json::parse_error& e, const std::string& text) {
  size_t end = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  // If the wording does not match the pattern below, the whole message is kept.
  std::string detail = e.what();
  // Keep only the description after "[json.exception...] parse error at line L, column C: ".
  if (size_t at = detail.find("column "); at != std::string::npos) {
    if (size_t colon = detail.find(": ", at); colon != std::string::npos)
      detail = detail.substr(colon + 2);
  }
  return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
         ": " + detail;
}

// Shortest text that reads back as the same float, so 0.8f is written 0.8.
json floatJson(float f) {
  // Widened directly, 0.8f would be written as 0.800000011920929. Going through the short text
  // gives the double 0.8, which fromJson narrows to the same float again. A value that is not
  // finite skips this, and JSON output shows it as null.
  return std::isfinite(f) ? json(std::strtod(ShortestFloatText(f).c_str(), nullptr))
                          : json(static_cast<double>(f));
}

json toJsonValue(const Value& v) {
  switch (typeOfValue(v)) {
    case Settings::Type::Bool:
      return std::get<bool>(v);
    case Settings::Type::Int:
      return std::get<int>(v);
    case Settings::Type::Float:
      return floatJson(std::get<float>(v));
    case Settings::Type::String:
      return std::get<std::string>(v);
    case Settings::Type::StringList:
      return std::get<std::vector<std::string>>(v);
  }
  return nullptr;
}

// Does the work of the define overloads. The bounds stay 0 for types without a range, where
// inRange ignores them. With asserts compiled out, a bad or clashing name is logged and not
// registered.
void defineValue(const std::string& key, Value value, double min = 0, double max = 0) {
  auto& r = registry();
  bool wellFormed = !key.empty() && key.front() != '.' && key.back() != '.' &&
                    key.find("..") == std::string::npos;
  assert(wellFormed && "setting names are dot-separated words");
  auto it = r.find(key);
  // Defining again also overwrites a value that a file or setter gave the key. With asserts
  // compiled out, a different type leaves the entry as it was.
  if (it != r.end()) {
    assert(it->second.value.index() == value.index() && "a setting keeps its type");
    if (it->second.value.index() != value.index()) return;
    it->second = {value, value, min, max};
    assert(inRange(it->second, value) && "a setting's default lies in its range");
    return;
  }
  // A name cannot be both a value and a group of values.
  bool clash = isGroup(key);
  // Looks at each parent of the name: for "ads.video.rate" that is "ads", then "ads.video".
  // isGroup has already covered the other direction, keys that lie below this name.
  for (size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1))
    clash = clash || r.count(key.substr(0, dot)) > 0;
  assert(wellFormed && !clash && "a setting name clashes with another");
  if (!wellFormed || clash) {
    Log::Error("settings: cannot define \"", key, "\": bad or clashing name");
    return;
  }
  Entry entry{value, value, min, max};
  assert(inRange(entry, value) && "a setting's default lies in its range");
  r.emplace(key, std::move(entry));
}

// Returns a pointer into the registry, which clear() makes invalid, so getValue copies the value
// at once. With asserts compiled out, an unknown key and a wrong type are both logged and give
// null.
const Value* lookup(const std::string& key, Settings::Type type) {
  auto it = registry().find(key);
  const Value* v = it == registry().end() ? nullptr : &it->second.value;
  bool ok = v && typeOfValue(*v) == type;
  assert(ok && "setting read before it is defined, or as another type");
  if (!ok) Log::Error("settings: \"", key, "\" is not defined as ", expected(type));
  return ok ? v : nullptr;
}

// T has to be the alternative that `type` names, because std::get throws on another one. A failed
// lookup gives T{}: false, 0, or an empty string or list.
template <class T>
T getValue(const std::string& key, Settings::Type type) {
  const Value* v = lookup(key, type);
  return v ? std::get<T>(*v) : T{};
}

bool setValue(const std::string& key, Value value) {
  auto it = registry().find(key);
  if (it == registry().end()) {
    Log::Error("settings: unknown key \"", key, "\"");
    return false;
  }
  Settings::Type want = typeOfValue(it->second.value);
  // Converted before the type and range checks, so setInt works on a float key and its bounds
  // still apply. A float for an int key is refused, even a whole one.
  if (want == Settings::Type::Float && typeOfValue(value) == Settings::Type::Int)
    value = static_cast<float>(std::get<int>(value));
  if (typeOfValue(value) != want || !inRange(it->second, value)) {
    Log::Error("settings: key \"", key, "\" expects ", expected(it->second));
    return false;
  }
  it->second.value = std::move(value);
  return true;
}

}  // namespace

void Settings::define(const std::string& key, bool v) {
  defineValue(key, v);
}
void Settings::define(const std::string& key, int v, int min, int max) {
  defineValue(key, v, min, max);
}
void Settings::define(const std::string& key, float v, float min, float max) {
  defineValue(key, v, min, max);
}
void Settings::define(const std::string& key, const std::string& v) {
  defineValue(key, v);
}
void Settings::define(const std::string& key, const std::vector<std::string>& v) {
  defineValue(key, v);
}
bool Settings::defined(const std::string& key) {
  return registry().count(key) > 0;
}
void Settings::clear() {
  registry().clear();
}
void Settings::resetToDefaults() {
  // Keys and ranges stay registered; only the current values change.
  for (auto& [key, entry] : registry()) entry.value = entry.defaultValue;
}

Settings::LoadResult Settings::loadFile(const fs::path& file, bool optional) {
  LoadResult result;
  const std::string where = "settings file '" + file.string() + "'";
  RegularFile in(file);
  std::optional<std::string> text = in.ReadAll();
  if (in.missing()) {
    if (!optional) result.errors.push_back(where + ": not found");
  } else if (!text) {
    result.errors.push_back(where + ": " + in.reason());
  } else {
    // Set before parsing, so a file with bad JSON also counts as found. Only found together with
    // ok() means that the whole file applied.
    result.found = true;
    try {
      json doc = parseSettings(*text);
      if (doc.is_object())
        applyObject(doc, "", where, result.errors);
      else
        result.errors.push_back(where + ": expects an object of settings, found " + found(doc));
    } catch (const json::parse_error& e) {
      result.errors.push_back(where + ": " + parseErrorText(e, *text));
    } catch (const TooDeep&) {
      result.errors.push_back(where + ": nested deeper than " + std::to_string(kDeepest) +
                              " levels");
    }
  }
  for (const std::string& e : result.errors) Log::Error(e);
  if (result.found && result.ok()) Log::Debug("settings: read ", file.string());
  return result;
}

fs::path Settings::defaultConfigPath() {
  return StorageFolders::current().configDir() / "settings.json";
}

Settings::LoadResult Settings::loadDefault(const fs::path& settingsArg) {
  // A file named by the caller must exist, while the default one may be missing without an error.
  return settingsArg.empty() ? loadFile(defaultConfigPath(), true) : loadFile(settingsArg);
}

bool Settings::getBool(const std::string& key) {
  return getValue<bool>(key, Type::Bool);
}
int Settings::getInt(const std::string& key) {
  return getValue<int>(key, Type::Int);
}
float Settings::getFloat(const std::string& key) {
  return getValue<float>(key, Type::Float);
}
std::string Settings::getString(const std::string& key) {
  return getValue<std::string>(key, Type::String);
}
std::vector<std::string> Settings::getStringList(const std::string& key) {
  return getValue<std::vector<std::string>>(key, Type::StringList);
}

bool Settings::setBool(const std::string& key, bool v) {
  return setValue(key, v);
}
bool Settings::setInt(const std::string& key, int v) {
  return setValue(key, v);
}
bool Settings::setFloat(const std::string& key, float v) {
  return setValue(key, v);
}
bool Settings::setString(const std::string& key, const std::string& v) {
  return setValue(key, v);
}
bool Settings::setStringList(const std::string& key, const std::vector<std::string>& v) {
  return setValue(key, v);
}

std::string Settings::setFromText(const std::string& key, const std::string& text) {
  std::string error;
  auto it = registry().find(key);
  if (it == registry().end()) {
    error = "setting \"" + key + "\": unknown key";
  } else if (typeOfValue(it->second.value) == Type::String) {
    // No JSON parsing here, so the text needs no quotes, and true or 5 stays text.
    it->second.value = text;
  } else {
    // Without exceptions a syntax error gives a discarded value. For a bool key, yes ends that
    // way, while 3 parses and is then refused by fromJson.
    json v = json::parse(text, nullptr, /*allow_exceptions=*/false);
    std::string why;
    if (v.is_discarded())
      why = "expects " + expected(it->second) + ", found \"" + text + "\"";
    else if (std::optional<Value> value = fromJson(v, it->second, why))
      it->second.value = std::move(*value);
    // fromJson writes `why` only when it fails, so an empty one means the value was stored.
    if (!why.empty()) error = "setting \"" + key + "\" " + why;
  }
  if (!error.empty()) Log::Error(error);
  return error;
}

Settings::Type Settings::typeOf(const std::string& key) {
  auto it = registry().find(key);
  assert(it != registry().end() && "setting not defined");
  // With asserts compiled out an undefined key reports String, so a caller that is unsure has to
  // ask defined() first.
  return it == registry().end() ? Type::String : typeOfValue(it->second.value);
}

std::string Settings::toJson() {
  json doc = json::object();
  for (const auto& [key, entry] : registry()) {
    json* node = &doc;
    size_t start = 0;
    // Each dot leads one object deeper, and operator[] creates the object when it is new. For
    // "ads.fillRate", node moves to "ads", start becomes 4, and the value goes under "fillRate".
    // This relies on defineValue refusing a name that is both a value and a group, since
    // operator[] with a name throws on a plain value.
    for (size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', start)) {
      node = &(*node)[key.substr(start, dot - start)];
      start = dot + 1;
    }
    (*node)[key.substr(start)] = toJsonValue(entry.value);
  }
  return doc.dump(2);
}

}  // namespace engine
