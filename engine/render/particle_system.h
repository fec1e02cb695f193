#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemShapeType { Cone, Sphere, Box };

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color = Color::white();
  double born = 0.0;  // on the system's particle clock
};

// Emits camera-facing quads from its object along its forward axis (cone shape) or
// in all directions (sphere). Simulated in game time in Update; drawn in one batch with
// all other systems that share a texture. Its random numbers are its own, so effects
// never shift the game's seeded Random.
//
// What a system reports (playing, emitting, its clock, how many particles live) runs the
// same whether frames are built or not. Where, how big and in what colour particles are
// is only drawn: while the renderer builds no frames, particles are born and die on time
// but are neither placed nor moved (and are never drawn later).
class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
  };
  struct Burst {
    float time = 0.0f;
    int count = 10;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;     // cone half angle, degrees
    float radius = 1.0f;     // emission radius
    Vector3 scale{1, 1, 1};  // box size
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color start = Color::white();
    Color end{1, 1, 1, 0};
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1.0f;
    float end = 0.0f;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  // Texture and blending (Transparent or Additive); none: soft discs, alpha blended.
  std::shared_ptr<Material> material;

  ParticleSystem();
  ParticleSystem(const ParticleSystem& o);
  ~ParticleSystem() override;

  // Children's systems follow unless withChildren is false.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Stopped systems report false at once; their live particles still fade out. A
  // system that plays on awake counts as playing from its activation on.
  bool isPlaying() const { return playing_ || (autoPlayPending_ && main.playOnAwake); }
  bool isEmitting() const { return playing_ && emitting_; }
  bool isStopped() const { return !isPlaying() && particleCount() == 0; }
  int particleCount() const { return static_cast<int>(particles_.size() - first_); }
  float time() const { return time_; }
  std::span<const Particle> particles() const {
    return std::span<const Particle>(particles_).subspan(first_);
  }
  // Advances by dt seconds (Update does this with the frame time).
  void Simulate(float dt);
  void seed(uint32_t s) { rng_.seed(s); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void forEachSelfAndChildren(bool withChildren, void (*fn)(ParticleSystem&));
  void spawn(int count);
  void retire();
  void clearParticles();
  float random01();

  // Live particles from first_ on, oldest first; those before it have died.
  std::vector<Particle> particles_;
  size_t first_ = 0;
  double clock_ = 0.0;  // seconds simulated since the system last had no particles
  // While every particle dies no earlier than the one born before it, the dead are the
  // oldest, and retiring them costs nothing per survivor.
  bool deathsInOrder_ = true;
  double lastDeath_ = 0.0;
  bool playing_ = false;
  bool emitting_ = false;
  // playOnAwake is honoured in the first Update after activation, so settings made
  // right after AddComponent (playOnAwake among them) are in force.
  bool autoPlayPending_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  size_t nextBurst_ = 0;
  std::minstd_rand rng_;
};

}  // namespace engine
