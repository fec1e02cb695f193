#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "src/game/game_manager.h"

namespace rr::script {

// Why a line did not do what it says.
struct Failure {
  int code;  // 1 failed expectation or action, 2 script error
  std::string message;
};

// The words of a line. A word in double quotes keeps its blanks ("Main Camera",
// "left shift"); inside quotes \" is a quote and \\ a backslash. `comment` tells
// whether the line is a comment (an unquoted first word starting with #).
std::vector<std::string> split(const std::string& line, bool& comment, std::vector<bool>& quoted);
std::string joinFrom(const std::vector<std::string>& w, size_t from);
float number(const std::string& s, const char* what);
// Game time a line waits for (a wait, a timeout, a hold): 0 to kMaxGameSeconds, so that no
// line can run on for ever.
float seconds(const std::string& s, const char* what);
// A frame count: whole, 0 to kMaxFrames.
int frameCount(const std::string& s);
// A day of frames at 60 a second, as kMaxGameSeconds is a day of game time.
constexpr int kMaxFrames = 86400 * 60;
int integer(const std::string& s);
void need(const std::vector<std::string>& w, size_t n, const char* usage);
// "Root/Child/Grandchild" from the roots of the loaded scenes, inactive ones too.
engine::GameObject* findPath(const std::string& path);
template <class T>
T* componentAt(const std::string& path, const char* kind) {
  engine::GameObject* go = findPath(path);
  T* c = go->template GetComponent<T>();
  if (!c) throw Failure{1, path + " has no " + kind};
  return c;
}
// Frames until the condition holds or the game time runs out (unscaled, so a
// paused game cannot hang a script).
bool framesUntil(const std::function<bool()>& cond, float timeout);
void runFrames(int n);
float canvasScale();
// The shortest text that reads back as the same float.
std::string fmt(float v);
const char* stateName(e_GameState s);
std::string clipName(const engine::AudioSource* s);

}  // namespace rr::script
