#pragma once
#include "engine/core/scene_manager.h"
#include "engine/core/sequence.h"

namespace rr {

class AdManager;

// The way from the first scene to the menu: the loading display with its simulated
// progress, the launch counter, one load of the menu scene (after 3 s, at once when a
// menu-ad picture is already there), and the moment the menu is up. Only a manager made in
// the first scene runs it; its timed sequences run on that manager.
class LaunchFlow {
 public:
  explicit LaunchFlow(AdManager& ads) : ads_(ads) {}

  int SessionCount = 0;  // earlier launches, read at start
  bool IsMenuLoaded = false;
  bool IsLaunchAdChecked = false;
  engine::SequenceHandle OpenMenuRoutine;
  float DummyLoadingvalue = 0.0f;       // where the simulated progress stops, 0.3 to 0.7
  float DummyLoadingPercentage = 0.0f;  // the simulated progress, 0 to 1
  float FinalLoadingPercentage = 0.0f;  // the menu scene's real progress, 0 to 1
  int _tempLoading = 0;                 // the simulated percentage shown last

  // Whether this manager runs the launch: it was made in the first scene.
  void Begin(bool firstScene) { runs_ = firstScene; }
  bool Runs() const { return runs_; }

  void Start();
  void Update();
  void LoadFirstScene();
  // Starts the wait for the menu afresh; a stale wait stops. The first to end loads it.
  void OpenMenu(float waitTime, bool IsFromXml);
  // True for the first load of a scene past the first one: the menu is up.
  bool OnSceneLoaded(const engine::SceneInfo& scene);

 private:
  engine::Sequence OpenMenuScene(float waitTime, bool IsFromXml);
  engine::Sequence LoadScene();
  void showLoading(bool on);

  AdManager& ads_;
  bool runs_ = false;
  engine::SequenceHandle loadRoutine_;
};

}  // namespace rr
