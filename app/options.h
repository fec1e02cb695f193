#pragma once
#include <optional>
#include <string>

namespace rr {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<float> seconds;
  std::optional<int> frames;
  std::string dataDir;
  std::string settingsFile;
  std::string scene;
};

// Parses the command line; on a bad option returns nullopt and fills error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string OptionsHelp();

}  // namespace rr
