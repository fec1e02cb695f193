/*
 * Exercises a static settings store: typed keys with defaults and ranges, JSON files merged over
 * them, and values set from text or code. The fixture defines the same small set of keys for each
 * test, writes JSON into a temporary folder and gathers error-level log lines through a sink, so a
 * test can compare what a call returned with what was logged. Because the store is shared by the
 * whole process, it is cleared before and after each test. Refused input is expected to leave the
 * earlier value in place and to name the key at fault.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rr-settings-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so pattern must be writable and holds
    // the real folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Log::setEcho(false);
    // The sink captures the fixture, so TearDown has to remove it before the fixture is destroyed.
    sink_ = Log::addSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) logged_.push_back(line);
    });
    Settings::clear();
    Settings::define("productName", "Ring Rider");
    Settings::define("landscape", true);
    Settings::define("ads.latencyMs", 800, 0, 60000);
    Settings::define("ads.fillRate", 0.8f, 0.0f, 1.0f);
    Settings::define("ads.units.banner", std::string("banner-1"));
    Settings::define("remote.hosts", std::vector<std::string>{"assets/remote"});
  }
  void TearDown() override {
    Settings::clear();
    Log::removeSink(sink_);
    Log::setEcho(true);
    // With an error_code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Numbers the files, so a test can write several without one replacing another. The stream is a
  // temporary that closes at the end of its statement, so the text is on file before the path is
  // returned.
  fs::path write(const std::string& text) {
    fs::path p = dir_ / ("settings" + std::to_string(files_++) + ".json");
    std::ofstream(p) << text;
    return p;
  }
  // Mirrors the definitions in SetUp; change both together. Comparing the float with == is sound
  // here because both sides come from the same literal, 0.8f.
  void expectDefaults() {
    EXPECT_EQ(Settings::getString("productName"), "Ring Rider");
    EXPECT_TRUE(Settings::getBool("landscape"));
    EXPECT_EQ(Settings::getInt("ads.latencyMs"), 800);
    EXPECT_EQ(Settings::getFloat("ads.fillRate"), 0.8f);
    EXPECT_EQ(Settings::getString("ads.units.banner"), "banner-1");
    EXPECT_EQ(Settings::getStringList("remote.hosts"), std::vector<std::string>{"assets/remote"});
  }

  fs::path dir_;
  int files_ = 0;
  int sink_ = 0;
  std::vector<std::string> logged_;
};

TEST_F(SettingsTest, FileMergesOverDefaults) {
  expectDefaults();
  // The hosts list replaces the default list instead of adding to it: "assets/remote" is gone
  // afterwards. Keys inside a group merge one by one, so ads.latencyMs survives although the file
  // has an "ads" object.
  auto result = Settings::loadFile(write(R"({
    // a comment, as people leave in hand-edited files
    "productName": "Ring Rider \"Test\" ✓",
    "ads": { "fillRate": 1, "units": { "banner": "" } },
    "remote": { "hosts": ["http://127.0.0.1:8080", "b"] }
  })"));
  EXPECT_TRUE(result.found);
  // The streamed text is evaluated only when the check fails, so front() is not called after a
  // good load.
  EXPECT_TRUE(result.ok()) << result.errors.front();
  EXPECT_EQ(Settings::getString("productName"), "Ring Rider \"Test\" ✓");
  EXPECT_EQ(Settings::getFloat("ads.fillRate"), 1.0f);  // an int is a number too
  EXPECT_EQ(Settings::getString("ads.units.banner"), "");
  EXPECT_EQ(Settings::getStringList("remote.hosts"),
            (std::vector<std::string>{"http://127.0.0.1:8080", "b"}));
  EXPECT_EQ(Settings::getInt("ads.latencyMs"), 800);  // not in the file
  EXPECT_TRUE(Settings::getBool("landscape"));

  // A later file merges over what is there; reset brings the defaults back.
  EXPECT_TRUE(Settings::loadFile(write(R"({"ads": {"latencyMs": 3.0}})")).ok());
  // 3.0 counts as a whole number because nothing is lost in making it 3; the 1.5 in the bad files
  // is refused for the same key.
  EXPECT_EQ(Settings::getInt("ads.latencyMs"), 3);
  EXPECT_EQ(Settings::getString("productName"), "Ring Rider \"Test\" ✓");
  Settings::resetToDefaults();
  expectDefaults();
  EXPECT_TRUE(logged_.empty());
}

// Each bad file yields one error per entry listed (holding all its fragments), and the
// keys it names keep their values while the good keys of the same file still apply.
TEST_F(SettingsTest, BadFilesNameTheProblem) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> errors;
    // False where the file is refused as a whole, as with broken syntax, a list at the top or too
    // deep nesting: then not even its productName is applied.
    bool appliesGoodKeys;
  };
  // The "X" given to productName shows whether good keys still apply beside the faulty ones.
  // 3000000000 does not fit a 32-bit int and 1e300 does not fit a float, so both must be caught
  // before they are narrowed; -1, 60001, -0.5 and 1.01 fit their types and test the key's own
  // range. Positions in a list count from 1: in ["a", 2] the number is at position 2.
  const std::vector<Case> cases = {
      {"unknown key",
       R"({"productName": "X", "prodcutName": "Y", "ads": {"fillrate": 0.1}})",
       {{"unknown key \"prodcutName\""}, {"unknown key \"ads.fillrate\""}},
       true},
      {"dotted name at top level",
       R"({"productName": "X", "ads.fillRate": 0.1})",
       {{"\"ads.fillRate\"", "nested objects"}},
       true},
      {"wrong types",
       R"({"productName": "X", "landscape": "yes", "ads": {"latencyMs": 1.5, "fillRate": "high"},
          "remote": {"hosts": ["a", 2]}})",
       {{"\"landscape\"", "expects true or false", "found a string (\"yes\")"},
        {"\"ads.latencyMs\"", "expects a whole number", "1.5"},
        {"\"ads.fillRate\"", "expects a number", "found a string (\"high\")"},
        {"\"remote.hosts\"", "expects a list of strings", "a number (2) at position 2"}},
       true},
      {"out of range",
       R"({"productName": "X", "ads": {"latencyMs": 3000000000, "fillRate": 1e300}})",
       {{"\"ads.latencyMs\"", "out of range"}, {"\"ads.fillRate\"", "out of range"}},
       true},
      // Each key's own range, both ends: readers take the value as it comes.
      {"below the key's range",
       R"({"productName": "X", "ads": {"latencyMs": -1, "fillRate": -0.5}})",
       {{"\"ads.latencyMs\"", "a whole number from 0 to 60000", "(-1), out of range"},
        {"\"ads.fillRate\"", "a number from 0 to 1", "(-0.5), out of range"}},
       true},
      {"above the key's range",
       R"({"productName": "X", "ads": {"latencyMs": 60001, "fillRate": 1.01}})",
       {{"\"ads.latencyMs\"", "(60001), out of range"}, {"\"ads.fillRate\"", "(1.01)"}},
       true},
      {"group given a value",
       R"({"productName": "X", "ads": 5, "remote": null})",
       {{"\"ads\"", "expects an object", "a number (5)"}, {"\"remote\"", "found null"}},
       true},
      {"value given a group",
       R"({"productName": "X", "landscape": {"on": true}})",
       {{"\"landscape\"", "expects true or false", "found an object"}},
       true},
      {"bad JSON",
       "{\n  \"productName\": \"X\",\n  \"landscape\": tru\n}",
       {{"not valid JSON at line 3, column"}},
       false},
      {"not an object", R"(["productName", "X"])", {{"expects an object", "a list"}}, false},
      // Showing the value in the error used to take the stack down with it.
      {"nested 100 000 deep",
       R"({"productName": "X", "landscape": )" + std::string(100000, '[') +
           std::string(100000, ']') + "}",
       {{"nested deeper than 32 levels"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the "X" of the case before, which would otherwise make a file that applies nothing
    // look as if it had applied its good keys.
    Settings::resetToDefaults();
    logged_.clear();
    fs::path file = write(c.text);
    auto result = Settings::loadFile(file);
    EXPECT_TRUE(result.found);
    ASSERT_EQ(result.errors.size(), c.errors.size());
    // The log must carry the same lines as the result, in the same order.
    EXPECT_EQ(logged_, result.errors);
    for (const std::string& e : result.errors) {
      EXPECT_NE(e.find(file.string()), std::string::npos) << e;
      // Leaves 160 characters beyond the path, so an error cannot quote a huge value such as the
      // 100 000 brackets in full.
      EXPECT_LT(e.size(), file.string().size() + 160) << "one short line: " << e.substr(0, 300);
    }
    for (const auto& fragments : c.errors) {
      // One error has to hold all the fragments of an entry. For "ads.latencyMs" with "out of
      // range", the fillRate error has just the second one, so all turns false and the search goes
      // on.
      bool matched = false;
      for (const std::string& e : result.errors) {
        bool all = true;
        for (const std::string& f : fragments) all = all && e.find(f) != std::string::npos;
        matched = matched || all;
      }
      EXPECT_TRUE(matched) << "no error with: " << ::testing::PrintToString(fragments)
                           << "\nerrors: " << ::testing::PrintToString(result.errors);
    }
    EXPECT_EQ(Settings::getString("productName"), c.appliesGoodKeys ? "X" : "Ring Rider");
    EXPECT_TRUE(Settings::getBool("landscape"));
    EXPECT_EQ(Settings::getInt("ads.latencyMs"), 800);
    EXPECT_EQ(Settings::getFloat("ads.fillRate"), 0.8f);
  }
}

TEST_F(SettingsTest, MissingFiles) {
  auto required = Settings::loadFile(dir_ / "absent.json");
  EXPECT_FALSE(required.found);
  ASSERT_EQ(required.errors.size(), 1u);
  EXPECT_NE(required.errors[0].find("absent.json"), std::string::npos);
  // The second argument makes the file optional, so its absence is no error.
  EXPECT_TRUE(Settings::loadFile(dir_ / "absent.json", true).ok());
  EXPECT_FALSE(Settings::loadFile(dir_).ok());  // a folder is no settings file

  // --settings FILE wins over the user's file; without it an absent user file is fine.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned; after that, saved
  // serves only to tell set from unset.
  std::string savedValue = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  EXPECT_EQ(Settings::defaultConfigPath(), dir_ / "config" / "ringrider" / "settings.json");
  EXPECT_TRUE(Settings::loadDefault().ok());
  // An ofstream does not create folders, so this must come before the file is written.
  fs::create_directories(dir_ / "config" / "ringrider");
  std::ofstream(Settings::defaultConfigPath()) << R"({"productName": "User"})";
  EXPECT_TRUE(Settings::loadDefault().found);
  EXPECT_EQ(Settings::getString("productName"), "User");
  // The user's file still exists here and says "User", so reading "Arg" shows which one wins.
  EXPECT_TRUE(Settings::loadDefault(write(R"({"productName": "Arg"})")).ok());
  EXPECT_EQ(Settings::getString("productName"), "Arg");
  EXPECT_FALSE(Settings::loadDefault(dir_ / "absent.json").ok());
  // The environment belongs to the whole process, so later tests would otherwise see this folder.
  saved ? setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsTest, CommandLineSetters) {
  // Text for a string key is taken as it stands and need not be valid JSON; for the list key below
  // it is parsed.
  EXPECT_EQ(Settings::setFromText("productName", "[not json]"), "");
  EXPECT_EQ(Settings::getString("productName"), "[not json]");
  EXPECT_EQ(Settings::setFromText("ads.fillRate", "0.25"), "");
  EXPECT_EQ(Settings::getFloat("ads.fillRate"), 0.25f);
  EXPECT_EQ(Settings::setFromText("remote.hosts", R"(["x","y"])"), "");
  EXPECT_EQ(Settings::getStringList("remote.hosts"), (std::vector<std::string>{"x", "y"}));
  EXPECT_NE(Settings::setFromText("landscape", "maybe").find("expects true or false"),
            std::string::npos);
  // The quotes are part of the text, so this is a JSON string and not the number 5.
  EXPECT_NE(Settings::setFromText("ads.latencyMs", "\"5\"").find("\"ads.latencyMs\""),
            std::string::npos);
  EXPECT_NE(Settings::setFromText("nope", "1").find("unknown key"), std::string::npos);
  EXPECT_TRUE(Settings::getBool("landscape"));
  EXPECT_EQ(Settings::getInt("ads.latencyMs"), 800);

  EXPECT_TRUE(Settings::setFloat("ads.fillRate", 0.5f));
  // A float key takes an int as well, and reads it back as 1.0f.
  EXPECT_TRUE(Settings::setInt("ads.fillRate", 1));
  EXPECT_EQ(Settings::getFloat("ads.fillRate"), 1.0f);
  EXPECT_FALSE(Settings::setString("ads.latencyMs", "5"));
  EXPECT_FALSE(Settings::setBool("nope", true));
  // Outside the range: refused, the value stays.
  EXPECT_NE(Settings::setFromText("ads.latencyMs", "-1").find("from 0 to 60000"),
            std::string::npos);
  EXPECT_FALSE(Settings::setInt("ads.latencyMs", 60001));
  EXPECT_FALSE(Settings::setFloat("ads.fillRate", -1.0f));
  // NaN compares false with both ends of the range, so a plain "below or above" test would let it
  // through.
  EXPECT_FALSE(Settings::setFloat("ads.fillRate", std::nanf("")));
  EXPECT_FALSE(Settings::setInt("ads.fillRate", 2));
  EXPECT_EQ(Settings::getInt("ads.latencyMs"), 800);
  EXPECT_EQ(Settings::getFloat("ads.fillRate"), 1.0f);
  // One line per refusal: four from setFromText and six from the typed setters. The calls that
  // succeeded log no error.
  EXPECT_EQ(logged_.size(), 10u);
}

TEST_F(SettingsTest, WrittenOutSettingsReadBackTheSame) {
  Settings::setFloat("ads.fillRate", 0.3f);
  Settings::setStringList("remote.hosts", {"a \"b\"", "ü"});
  std::string text = Settings::toJson();
  EXPECT_NE(text.find("\"fillRate\": 0.3"), std::string::npos) << text;
  // Without this the values would still be in memory, and the checks below would pass even if the
  // file held nothing.
  Settings::resetToDefaults();
  ASSERT_TRUE(Settings::loadFile(write(text)).ok());
  // 0.3 has no exact binary form, so equality shows that the written digits are enough to give the
  // same float back.
  EXPECT_EQ(Settings::getFloat("ads.fillRate"), 0.3f);
  EXPECT_EQ(Settings::getStringList("remote.hosts"), (std::vector<std::string>{"a \"b\"", "ü"}));
  EXPECT_EQ(Settings::getString("ads.units.banner"), "banner-1");
}

}  // namespace
}  // namespace engine
