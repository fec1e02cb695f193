#pragma once
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Transform;
class Light;
class AudioSource;
class AudioClip;
class ParticleSystem;
}  // namespace engine

// Lights, sounds and particles of the bike. Every call takes an absent object quietly
// and every volume is kept within 0..1, so the drive step never has to check.
namespace rr::fx {

float intensity(const engine::Light* l);
void setIntensity(engine::Light* l, float v);

float volume(const engine::AudioSource* s);
void setVolume(engine::AudioSource* s, float v);
void setPitch(engine::AudioSource* s, float p);
bool isPlaying(const engine::AudioSource* s);
void play(engine::AudioSource* s);
void stop(engine::AudioSource* s);
const engine::AudioClip* clip(const engine::AudioSource* s);
void setClip(engine::AudioSource* s, std::shared_ptr<const engine::AudioClip> c);
bool mute(const engine::AudioSource* s);
void setMute(engine::AudioSource* s, bool m);
engine::AudioSource* addAudioSource(engine::GameObject* obj);

engine::ParticleSystem* particles(engine::GameObject* obj);
void play(engine::ParticleSystem* p);
void stop(engine::ParticleSystem* p);
float emissionRate(const engine::ParticleSystem* p);
void setEmissionRate(engine::ParticleSystem* p, float r);
void setEmission(engine::ParticleSystem* p, bool on);
bool emission(const engine::ParticleSystem* p);
void setStartColor(engine::ParticleSystem* p, engine::Color c);

}  // namespace rr::fx

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace rr::fx {

// Camera and display widgets; absent ones are skipped.
bool fieldOfView(engine::GameObject* cameraObject, float& out);
void setFieldOfView(engine::GameObject* cameraObject, float fov);
void setText(engine::Text* t, const std::string& s, engine::Color c);
void setText(engine::Text* t, const std::string& s);
void setFill(engine::Image* i, float amount);
engine::Transform* transformOf(engine::Image* i);

// The particle system on the main camera's child at `index`, if there is one.
engine::ParticleSystem* cameraEffect(int index);

// A see-through box and a sphere under `parent`.
engine::GameObject* makeOutline(engine::Transform* parent, engine::Vector3 boxCentre,
                                engine::Vector3 boxSize, engine::Vector3 sphereAt, float radius,
                                engine::Color colour);

}  // namespace rr::fx
