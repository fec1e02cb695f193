/*
 * Writes one bad value at a time into a settings file, loads it, and checks that the load reports
 * one error, logs one error line holding the quoted key and "out of range", and leaves the
 * serialised settings equal to the defaults. The settings and the log are static, so the test
 * clears and defines the settings before the loop, then clears them, removes its sink and turns
 * echo back on after it.
 */
#include "src/services/game_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/settings.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;
using nlohmann::json;

// The game's own numbers in a settings file on disk: a value no reader could mean is
// refused with one line naming the key, and the default stays in force.
TEST(GameSettingsTest, NumbersOutsideTheirRangeKeepTheDefault) {
  struct Case {
    const char* key;
    json value;
  };
  const Case cases[] = {
      {"max_fps", -5},
      {"max_fps", 1001},
      {"window.width", 0},
      {"seed", -1},
      {"ads.latency", -1},
      {"ads.latency", 1e9},
      {"ads.fillRate", -1},
      {"ads.fillRate", 1.5},
      {"ads.faultRate", 2},
      {"ads.durationScale", -0.5},
      {"ads.seed", -7},
      {"analytics.maxLogBytes", 0},
      {"analytics.checkLatencyMs", -1},
      {"social.latencyMs", -150},
  };
  std::string pattern = (fs::temp_directory_path() / "rr-game-settings-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  std::vector<std::string> logged;
  engine::Log::setEcho(false);
  // The sink holds `logged` by reference, so it is removed before that vector goes out of scope.
  int sink = engine::Log::addSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) logged.push_back(line);
  });
  Settings::clear();
  rr::DefineGameSettings();
  const std::string defaults = Settings::toJson();

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    // A dot in the key becomes a level of nesting: "window.width" turns into "/window/width" and
    // the file holds {"window":{"width":0}}, while "seed" stays at the top level.
    std::string pointer = "/" + std::string(c.key);
    std::replace(pointer.begin(), pointer.end(), '.', '/');
    json file;
    file[json::json_pointer(pointer)] = c.value;
    fs::path path = dir / "settings.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadFile reads it.
    std::ofstream(path) << file.dump();
    logged.clear();
    auto result = Settings::loadFile(path);
    ASSERT_EQ(result.errors.size(), 1u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("\"" + std::string(c.key) + "\""), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("out of range"), std::string::npos) << logged[0];
    EXPECT_EQ(Settings::toJson(), defaults);
  }

  Settings::clear();
  engine::Log::removeSink(sink);
  engine::Log::setEcho(true);
  fs::remove_all(dir);
}

}  // namespace
