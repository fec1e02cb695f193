#pragma once
#include <optional>
#include <string>
#include <vector>

namespace rr {

// The longest stretch of game time a run, or a line of a script, may ask for: a day, far
// beyond any test and well inside what the float clocks count exactly enough.
constexpr float kMaxGameSeconds = 86400.0f;

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool offline = false;  // behave as a device without network
  std::optional<float> seconds;
  std::optional<int> frames;
  std::string dataDir;
  std::string settingsFile;
  std::string scene;
  std::string platform = "desktop";  // or "phone"
  std::string screenshot;            // PNG written after `after` seconds, then exit
  float after = 1.0f;
  int level = 0;  // 1..20 when given: ride that level directly
  int bike = -1;  // 0..9 when given
  bool autopilot = false;
  std::string autopilotMode;  // "" rides one level; "journey" plays from the first scene
  bool allLevels = false;
  int levels = 0;      // journey: how many levels
  int editLevel = 0;   // level authoring mode for level N
  std::string script;  // automation script file, "-" for standard input
  bool listReminders = false;
  float frameRate = 0;        // simulated display rate: frames of 1/frameRate s (0: 60 headless)
  std::string fpsLog;         // frame-time summary written here at exit
  std::optional<int> maxFps;  // windowed: 0 automatic, < 0 no limit, else frames per second
  std::optional<int> seed;    // of every random draw; 0 a fresh one
  bool bikeStats = false;     // measure the garage's bikes against their bars
  bool sweep = false;         // every level on every bike, over worker processes
  int sweepWorker = -1;       // a sweep's worker: rides asked on stdin, answers on this fd
  int jobs = 0;               // sweep workers (0: one per core)
  std::vector<float> frameRates;
  std::vector<int> sweepLevels, sweepBikes;
  std::string report;                       // sweep: HTML page written here
  float bandLow = 0.15f, bandHigh = 0.60f;  // sweep: shares of the clock a level should leave
  int width = 0, height = 0;  // --size: the window's, or headless the screen's, pixels
};

// Parses the command line; on a bad option, or one the others leave without effect, returns
// nullopt and fills error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string OptionsHelp();

}  // namespace rr
