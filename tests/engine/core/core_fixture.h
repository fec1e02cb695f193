/*
 * Gives engine tests a clean start and a component whose life-cycle calls can be read back as
 * text. Set-up and tear-down both reset the world and the scene registry, so objects and scenes do
 * not carry over between cases. A test passes the address of journal_ to its Recorders, steps the
 * main loop with frames() and compares the journal with the expected order.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

// Every case starts from an empty world with a quiet log.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::Log::setEcho(true);
  }
  static void frames(int n) { engine::MainLoop::RunFrames(n); }
  std::vector<std::string> journal_;  // outlives the objects that write to it
};

// Records its life-cycle calls into a shared journal.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::vector<std::string>* j = nullptr, std::string id = "") : j_(j), id_(id) {}
  void Awake() override { log("Awake"); }
  void OnEnable() override { log("OnEnable"); }
  void Start() override { log("Start"); }
  void FixedUpdate() override { ++fixedCount; }
  void Update() override {
    ++updateCount;
    if (updateCount == 1) log("Update");
  }
  void LateUpdate() override {
    if (updateCount == 1 && !lateLogged) {
      lateLogged = true;
      log("LateUpdate");
    }
  }
  void OnDisable() override { log("OnDisable"); }
  void OnDestroy() override { log("OnDestroy"); }
  int updateCount = 0;
  int fixedCount = 0;
  bool lateLogged = false;

 private:
  void log(const char* what) {
    // A null journal turns logging off while the counters still run. The id is joined on as it is,
    // so "c." gives "c.Awake".
    if (j_) j_->push_back(id_ + what);
  }
  std::vector<std::string>* j_;
  std::string id_;
};
