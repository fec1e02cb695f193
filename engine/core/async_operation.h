#pragma once

namespace engine {

// Progress of a background scene load. progress stops at 0.9 while
// allowSceneActivation is false; the switch then happens at the end of a frame.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  float elapsed_ = 0.0f;
  int frames_ = 0;
};

}  // namespace engine
