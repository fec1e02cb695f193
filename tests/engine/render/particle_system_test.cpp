#include "engine/render/particle_system.h"

#include <tuple>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "render_fixture.h"

using namespace engine;

namespace {
class ParticleTest : public RenderTest {
 protected:
  // With 30 particles a second living 1 second, 0.5 s gives about 15 and the count levels off at
  // 30. Pass false for a system that should stay idle until Play or Emit is called.
  ParticleSystem* make(bool playOnAwake = true) {
    GameObject* go = GameObject::Create("Fx");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    ps->main.startLifetime = 1.0f;
    ps->emission.rateOverTime = 30;
    return ps;
  }
  static void seconds(float s) { MainLoop::RunSeconds(s); }
};
}  // namespace

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  ParticleSystem* ps = make();
  seconds(0.5f);
  EXPECT_NEAR(ps->particleCount(), 15, 1);
  seconds(1.5f);
  EXPECT_NEAR(ps->particleCount(), 30, 1);  // steady state: rate x lifetime
  ps->emission.rateOverTime = 0;            // a lerp to zero, as the exhaust does
  // Slightly longer than the lifetime, so even the last particle emitted has died. A rate of zero
  // is not a stop, and the system goes on playing.
  seconds(1.1f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, StopEndsPlayingAtOnceAndLetsParticlesFadeOut) {
  ParticleSystem* ps = make();
  seconds(0.5f);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  int left = ps->particleCount();
  EXPECT_GT(left, 0);
  seconds(0.3f);
  // The oldest particles are about 0.8 s old here and may all still live, so this only proves that
  // none were added after Stop.
  EXPECT_LE(ps->particleCount(), left);
  seconds(1.0f);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ABurstWithoutLoopingPlaysOnceAndThenReportsStopped) {
  ParticleSystem* ps = make(false);
  ps->main.loop = false;
  ps->main.duration = 0.5f;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0.0f, 12}};
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  seconds(0.1f);
  EXPECT_EQ(ps->particleCount(), 12);
  // About 0.6 s in, the 0.5 s duration is over but the burst, emitted at the start, lives until
  // about 1 s. The system counts as playing until those particles are gone.
  seconds(0.5f);
  EXPECT_TRUE(ps->isPlaying());  // its particles still live
  seconds(1.0f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, LocalParticlesMoveWithTheEmitterWorldOnesStayBehind) {
  ParticleSystem* local = make(false);
  ParticleSystem* world = make(false);
  world->main.simulationSpace = ParticleSystemSimulationSpace::World;
  for (ParticleSystem* ps : {local, world}) {
    // Without speed or shape a particle starts exactly at the emitter and stays there, so any
    // later offset comes from the simulation space alone.
    ps->main.startSpeed = 0;
    ps->shape.enabled = false;
    ps->Emit(1);
    ps->transform()->setPosition({10, 0, 0});
  }
  EXPECT_EQ(local->particles()[0].position, Vector3::zero());  // local to the emitter
  EXPECT_EQ(world->particles()[0].position, Vector3::zero());  // where it was emitted
  GameObject* cam = GameObject::Create("Cam");
  cam->transform()->setPosition({5, 0, -10});
  cam->AddComponent<Camera>();
  const DrawList& l = frame();
  // Four vertices per particle. Averaging opposite corners 0 and 2 gives a quad's centre, and min
  // and max below make the check independent of which system is drawn first.
  ASSERT_EQ(l.particleVertices.size(), 8u);
  float xs[2] = {(l.particleVertices[0].x + l.particleVertices[2].x) / 2,
                 (l.particleVertices[4].x + l.particleVertices[6].x) / 2};
  EXPECT_NEAR(std::min(xs[0], xs[1]), 0.0f, 1e-3f);
  EXPECT_NEAR(std::max(xs[0], xs[1]), 10.0f, 1e-3f);
}

TEST_F(ParticleTest, DeactivationClearsAndPlayOnAwakeRestartsOnActivation) {
  ParticleSystem* ps = make();
  seconds(0.3f);
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  // A child system follows Play and Stop of its parent.
  GameObject* child = GameObject::Create("Sparks", ps->transform());
  ParticleSystem* sparks = child->AddComponent<ParticleSystem>();
  // Stop and Play reach child systems by default; passing false, as at the end of this test,
  // leaves the child running.
  ps->Stop();
  EXPECT_FALSE(sparks->isPlaying());
  ps->Play();
  EXPECT_TRUE(sparks->isPlaying());
  ps->Stop(false);
  EXPECT_TRUE(sparks->isPlaying());
}

// Whether frames are built changes nothing a system reports: its clock, how many of its
// particles live, when a burst that does not loop is over. Here the cap is reached and a
// shorter lifetime set midway makes particles die out of the order they were born in.
TEST_F(ParticleTest, ASystemReportsTheSameWhetherFramesAreBuiltOrNot) {
  auto run = [&](bool build) {
    Renderer::instance().buildWhenHeadless = build;
    ParticleSystem* ps = make(false);
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 0.6f;
    ps->main.maxParticles = 25;
    ps->emission.rateOverTime = 40;
    ps->emission.bursts = {{0.5f, 10}};
    ps->Play();
    std::vector<std::tuple<bool, bool, float, int>> seen;
    for (int f = 0; f < 150; ++f) {
      if (f == 40) ps->main.startLifetime = 0.2f;
      MainLoop::Frame(1.0f / 60.0f);
      seen.emplace_back(ps->isPlaying(), ps->isEmitting(), ps->time(), ps->particleCount());
    }
    Destroy(ps->gameObject());
    MainLoop::Frame(1.0f / 60.0f);
    return seen;
  };
  auto drawn = run(true);
  EXPECT_EQ(std::get<3>(drawn[45]), 25) << "the cap is reached";
  EXPECT_FALSE(std::get<0>(drawn.back())) << "and the burst is over";
  EXPECT_EQ(run(false), drawn);
}

// Particles born while no frame was built are never drawn later: they were never placed.
TEST_F(ParticleTest, ParticlesBornUnseenAreNotDrawnOnceFramesAreBuilt) {
  ParticleSystem* ps = make();
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->main.startSpeed = 0;
  ps->transform()->setPosition({0, 0, 10});
  GameObject* cam = GameObject::Create("Cam");
  cam->AddComponent<Camera>();
  Renderer::instance().buildWhenHeadless = false;
  seconds(0.5f);
  const int unseen = ps->particleCount();
  ASSERT_GT(unseen, 10);
  Renderer::instance().buildWhenHeadless = true;
  const DrawList& l = frame();
  const size_t quads = l.particleVertices.size() / 4;
  EXPECT_LT(quads, 2u);
  for (const auto& v : l.particleVertices) EXPECT_NEAR(v.z, 10.0f, 1.0f);
  EXPECT_GE(ps->particleCount(), unseen);
}

// A particle at the lens is not drawn as a blot over the screen; one a few metres off is.
TEST_F(ParticleTest, ParticlesAtTheLensFadeOut) {
  ParticleSystem* ps = make(false);
  ps->main.startSpeed = 0;
  ps->main.startSize = 0.6f;
  // In world space the first particle stays at 0.2 when the emitter moves on to 4. The single quad
  // left in the list must then be the far one, as its z shows.
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->shape.enabled = false;
  ps->transform()->setPosition({0, 0, 0.2f});
  ps->Emit(1);
  ps->transform()->setPosition({0, 0, 4.0f});
  ps->Emit(1);
  GameObject* cam = GameObject::Create("Cam");
  cam->AddComponent<Camera>();
  const DrawList& l = frame();
  ASSERT_EQ(l.particleVertices.size(), 4u);
  EXPECT_NEAR(l.particleVertices[0].z, 4.0f, 1e-3f);
}
