/*
 * Gives physics tests a world that is emptied before and after each one. Box makes a collider
 * without a Rigidbody and ball one with it; steps and seconds drive the main loop by counted
 * physics steps. A MessageLog component records what reaches its object in the fixture's journal,
 * and logged warnings are kept for warned(). The builders are static, so free helper functions and
 * scene callbacks can use them too.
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
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

// Every case starts from an empty world and steps it through the real main loop.
class PhysicsTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    sink_ = engine::Log::addSink([this](engine::LogLevel level, const std::string& line) {
      if (level >= engine::LogLevel::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override {
    // The sink holds this fixture's address, so it must go before the fixture does. The reset
    // comes while the journal still exists, because MessageLogs point to it.
    engine::Log::removeSink(sink_);
    engine::World::Reset();
    engine::Log::setEcho(true);
  }
  static int stepCount() { return engine::PhysicsWorld::get().stepCount(); }
  // Runs 1/60 s frames until n more physics steps have happened.
  static void steps(int n) {
    int target = stepCount() + n;
    // A frame of 1/60 s is shorter than a 0.02 s step, so n steps take about 1.2 n frames. The cap
    // of 4 n + 8 ends the loop if the world stops stepping, instead of hanging the test.
    for (int guard = 0; stepCount() < target && guard < 4 * n + 8; ++guard)
      engine::MainLoop::Frame(1.0f / 60.0f);
  }
  // Rounds to the nearest whole step: 1.5 s gives 75.
  static void seconds(float s) { steps(static_cast<int>(s / 0.02f + 0.5f)); }

  static engine::GameObject* box(const char* name, engine::Vector3 pos, engine::Vector3 size,
                                 bool trigger = false) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->setPosition(pos);
    auto* c = g->AddComponent<engine::BoxCollider>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    return g;
  }
  static engine::Rigidbody* ball(const char* name, engine::Vector3 pos, float radius = 0.5f) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->setPosition(pos);
    g->AddComponent<engine::SphereCollider>()->setRadius(radius);
    return g->AddComponent<engine::Rigidbody>();
  }
  bool warned(const std::string& part) const {
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> warnings;
  std::vector<std::string> journal;  // outlives the objects that write to it

 private:
  int sink_ = 0;
};

// Writes every trigger and contact message it gets as "<kind> <other object>".
class MessageLog : public engine::Component {
 public:
  explicit MessageLog(std::vector<std::string>* j = nullptr, std::string who = "")
      : j_(j), who_(std::move(who)) {}
  void OnTriggerEnter(engine::Collider* o) override { add("TriggerEnter", o); }
  void OnTriggerStay(engine::Collider*) override { ++stays; }
  void OnTriggerExit(engine::Collider* o) override { add("TriggerExit", o); }
  void OnCollisionEnter(const engine::Collision& c) override {
    add("CollisionEnter", c.collider);
    lastTag = c.gameObject()->tag;
    lastContacts = c.contactCount();
    // With no contact point the previous normal is kept.
    if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
    lastRelativeVelocity = c.relativeVelocity;
  }
  void OnCollisionStay(const engine::Collision&) override { ++stays; }
  void OnCollisionExit(const engine::Collision& c) override { add("CollisionExit", c.collider); }
  // Compares from the start of an entry, so "TriggerEnter" counts every name and "TriggerEnter
  // rider" just names that begin with rider. The log must have been given a journal.
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& e : *j_)
      if (e.rfind(who_ + what, 0) == 0) ++n;
    return n;
  }
  // Trigger and contact stays share this number and are not written to the journal.
  int stays = 0;
  std::string lastTag;
  int lastContacts = 0;
  engine::Vector3 lastNormal, lastRelativeVelocity;

 private:
  void add(const char* what, engine::Collider* o) {
    if (j_) j_->push_back(who_ + what + " " + (o ? o->gameObject()->name : std::string("?")));
  }
  std::vector<std::string>* j_;
  std::string who_;
};
