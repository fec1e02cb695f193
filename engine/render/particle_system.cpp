/*
 * Simulates particle effects on the CPU: a playing system spawns particles from timed bursts and a
 * steady rate, and removes them when their lifetime ends. Update starts a pending auto-play and
 * then calls Simulate, which retires and moves existing particles before it emits new ones, so a
 * new particle first moves in the following step. spawn and retire share particles_, first_,
 * clock_ and the death-order flag, and clearParticles resets them together. While
 * Renderer::buildsFrames() is false, counts and lifetimes still advance, but nothing is placed,
 * moved or randomised.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/transform_matrix.h"

namespace engine {

namespace {
uint32_t nextSeed() {
  static uint32_t s = 12345;
  // One shared state feeds every constructor, so systems created in the same order get the same
  // seeds on each run. The unsigned multiply wraps, and setting the low bit keeps the seed from
  // being zero.
  s = s * 1664525u + 1013904223u;
  return s | 1u;
}
}  // namespace

ParticleSystem::ParticleSystem() : rng_(nextSeed()) {}

// Copies the settings only. The copy starts stopped, without particles, and with a random stream
// of its own.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      main(o.main),
      emission(o.emission),
      shape(o.shape),
      colorOverLifetime(o.colorOverLifetime),
      sizeOverLifetime(o.sizeOverLifetime),
      material(o.material),
      rng_(nextSeed()) {}

ParticleSystem::~ParticleSystem() {
  RenderRegistry::remove(&RenderRegistry::particleSystems, this);
}

float ParticleSystem::random01() {
  // Both ends are reachable: the result can be exactly 0 or exactly 1.
  return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

void ParticleSystem::forEachSelfAndChildren(bool withChildren, void (*fn)(ParticleSystem&)) {
  if (!withChildren || !gameObject()) {
    fn(*this);
    return;
  }
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
  forEachSelfAndChildren(withChildren, [](ParticleSystem& p) {
    p.autoPlayPending_ = false;
    // Play does not restart a running system. One that was stopped begins a new cycle while its
    // remaining particles live on.
    if (p.playing_) return;
    p.playing_ = p.emitting_ = true;
    p.time_ = 0.0f;
    p.emitDebt_ = 0.0f;
    p.nextBurst_ = 0;
    // Simulate walks the bursts with a single forward index, so they must be in time order.
    std::sort(p.emission.bursts.begin(), p.emission.bursts.end(),
              [](const Burst& a, const Burst& b) { return a.time < b.time; });
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  // Cancelled for both behaviours; otherwise the next Update could start the system again.
  forEachSelfAndChildren(withChildren, [](ParticleSystem& p) { p.autoPlayPending_ = false; });
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
    forEachSelfAndChildren(withChildren, [](ParticleSystem& p) {
      p.playing_ = p.emitting_ = false;
      p.clearParticles();
    });
  } else {
    forEachSelfAndChildren(withChildren,
                           [](ParticleSystem& p) { p.playing_ = p.emitting_ = false; });
  }
}

void ParticleSystem::Clear(bool withChildren) {
  forEachSelfAndChildren(withChildren, [](ParticleSystem& p) { p.clearParticles(); });
}

void ParticleSystem::clearParticles() {
  particles_.clear();
  first_ = 0;
  // The clock may return to zero only because no particle is left whose birth time refers to it.
  clock_ = 0.0;
  deathsInOrder_ = true;
  lastDeath_ = 0.0;
}

void ParticleSystem::Emit(int count) {
  spawn(count);
}

void ParticleSystem::spawn(int count) {
  // What exceeds the room is dropped, not postponed: with a limit of 1000 and 995 alive, a request
  // for 10 spawns 5.
  int room = std::max(0, main.maxParticles - particleCount());
  count = std::min(count, room);
  if (count <= 0) return;
  const float lifetime = std::max(0.01f, main.startLifetime);
  const double death = clock_ + lifetime;
  // A shortened startLifetime can break the order: one particle dies at 5, then at clock 2 a
  // lifetime of 1 gives a death at 3. The flag stays false until the system is empty.
  if (particleCount() > 0 && death < lastDeath_) deathsInOrder_ = false;
  lastDeath_ = std::max(lastDeath_, death);
  if (!Renderer::buildsFrames()) {
    // Nobody draws it: only its life is kept.
    Particle p;
    p.lifetime = lifetime;
    // Size zero makes the renderer skip these particles if frames are built later in their life.
    p.size = 0.0f;
    p.born = clock_;
    particles_.insert(particles_.end(), static_cast<size_t>(count), p);
    return;
  }
  // World particles take the object's pose once, at birth; local ones are transformed when drawn
  // and so follow the object.
  bool world = main.simulationSpace == ParticleSystemSimulationSpace::World && gameObject();
  Matrix4x4 m = world ? LocalToWorldMatrix(transform()) : Matrix4x4::identity();
  for (int i = 0; i < count; ++i) {
    Vector3 pos, dir(0, 0, 1);
    if (shape.enabled) {
      switch (shape.shapeType) {
        case ParticleSystemShapeType::Cone: {
          // The square root spreads points evenly over the disc's area instead of crowding its
          // centre.
          float a = random01() * 6.2831853f, r = std::sqrt(random01());
          float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
          Vector3 radial(std::cos(a) * r, std::sin(a) * r, 0);
          pos = radial * shape.radius;
          // Tilt grows with distance from the axis: straight ahead at the centre, the full cone
          // angle at the rim.
          dir = (Vector3(0, 0, 1) + radial * spread).normalized();
          break;
        }
        case ParticleSystemShapeType::Sphere: {
          float z = random01() * 2 - 1, a = random01() * 6.2831853f, s = std::sqrt(1 - z * z);
          dir = {s * std::cos(a), s * std::sin(a), z};
          // The cube root spreads positions evenly through the sphere's volume.
          pos = dir * (shape.radius * std::cbrt(random01()));
          break;
        }
        case ParticleSystemShapeType::Box:
          pos = {(random01() - 0.5f) * shape.scale.x, (random01() - 0.5f) * shape.scale.y,
                 (random01() - 0.5f) * shape.scale.z};
          break;
      }
    }
    Particle p;
    p.position = world ? m.MultiplyPoint3x4(pos) : pos;
    Vector3 v = dir * main.startSpeed;
    p.velocity = world ? m.MultiplyVector(v) : v;
    p.lifetime = lifetime;
    p.size = main.startSize;
    p.color = main.startColor;
    p.born = clock_;
    particles_.push_back(p);
  }
}

void ParticleSystem::retire() {
  auto dead = [this](const Particle& p) { return clock_ - p.born >= p.lifetime; };
  if (deathsInOrder_) {
    while (first_ < particles_.size() && dead(particles_[first_])) ++first_;
  } else {
    // Without death order every remaining particle is tested; survivors keep their relative order.
    particles_.erase(std::remove_if(particles_.begin() + static_cast<std::ptrdiff_t>(first_),
                                    particles_.end(), dead),
                     particles_.end());
  }
  if (first_ == particles_.size()) {
    clearParticles();
  } else if (first_ >= 64 && first_ * 2 >= particles_.size()) {
    // Compacting waits until the dead fill at least half of the vector, so no more survivors are
    // moved than dead removed: with 100 stored and 64 dead, 36 shift.
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
  }
}

void ParticleSystem::Simulate(float dt) {
  // Written this way round, the test rejects NaN as well as zero and negative steps.
  if (!(dt > 0.0f)) return;
  if (particleCount() > 0) {
    clock_ += dt;
    retire();
  }
  if (Renderer::buildsFrames()) {
    const float g = -9.81f * main.gravityModifier * dt;
    for (size_t i = first_; i < particles_.size(); ++i) {
      Particle& p = particles_[i];
      p.age = static_cast<float>(clock_ - p.born);
      // Gravity acts along y of the simulation space, so in a local system it turns with the
      // object.
      p.velocity.y += g;
      p.position += p.velocity * dt;
    }
  }
  if (!playing_) return;
  if (emitting_) {
    float duration = std::max(0.01f, main.duration);
    float end = time_ + dt;
    // Bursts and the steady rate both run on the cycle clock.
    while (true) {
      // A step that crosses the cycle's end is split. With duration 5, time 4.9 and dt 0.3, the
      // first pass emits for 0.1 s up to 5, and a looping system emits the other 0.2 s from zero
      // with its bursts rearmed.
      float stepEnd = std::min(end, duration);
      while (nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= stepEnd) {
        if (emission.enabled) spawn(emission.bursts[nextBurst_].count);
        // Bursts passed while emission is disabled are used up, so enabling it later does not
        // release them together.
        ++nextBurst_;
      }
      if (emission.enabled && emission.rateOverTime > 0.0f) {
        // Fractions carry over: at 10 per second and steps of 0.016 s, the debt grows by 0.16, and
        // the seventh step reaches 1.12, spawns one and keeps 0.12.
        emitDebt_ += emission.rateOverTime * (stepEnd - time_);
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        spawn(n);
      }
      time_ = stepEnd;
      if (end < duration) break;
      if (!main.loop) {
        emitting_ = false;
        break;
      }
      time_ = 0.0f;
      end -= duration;
      nextBurst_ = 0;
    }
  }
  // A system that has finished emitting counts as playing until its last particle dies.
  if (!emitting_ && particleCount() == 0) playing_ = false;
}

void ParticleSystem::OnEnable() {
  RenderRegistry::add(&RenderRegistry::particleSystems, this);
  EnsureRendererRegistered();
  autoPlayPending_ = true;
}

void ParticleSystem::OnDisable() {
  RenderRegistry::remove(&RenderRegistry::particleSystems, this);
  clearParticles();
  playing_ = emitting_ = autoPlayPending_ = false;
}

void ParticleSystem::Update() {
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    // Only this system starts here, since each child has a pending flag of its own.
    if (main.playOnAwake) Play(false);
  }
  if (!playing_ && particleCount() == 0) return;
  Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

}  // namespace engine
