#include "src/bike/bike_fx.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"

#if __has_include("engine/render/light.h")
#include "engine/render/light.h"
#define RR_BIKE_HAS_LIGHT 1
#endif
#if __has_include("engine/audio/audio_source.h")
#include "engine/audio/audio_source.h"
#define RR_BIKE_HAS_AUDIO 1
#endif
#if __has_include("engine/render/camera.h")
#include "engine/render/camera.h"
#define RR_BIKE_HAS_CAMERA 1
#endif
#if __has_include("engine/ui/text.h") && __has_include("engine/ui/image.h")
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#define RR_BIKE_HAS_UI 1
#endif
#if __has_include("engine/render/mesh_renderer.h")
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#define RR_BIKE_HAS_MESHES 1
#endif
#if __has_include("engine/render/particle_system.h")
#include "engine/render/particle_system.h"
#define RR_BIKE_HAS_PARTICLES 1
#endif

using namespace engine;

namespace rr::fx {

#ifdef RR_BIKE_HAS_LIGHT
float intensity(const Light* l) {
  return l ? l->intensity : 0.0f;
}
void setIntensity(Light* l, float v) {
  if (l) l->intensity = v;
}
#else
float intensity(const Light*) {
  return 0.0f;
}
void setIntensity(Light*, float) {}
#endif

#ifdef RR_BIKE_HAS_AUDIO
float volume(const AudioSource* s) {
  return s ? s->volume : 0.0f;
}
void setVolume(AudioSource* s, float v) {
  if (s) s->volume = Mathf::Clamp01(std::isfinite(v) ? v : 0.0f);
}
void setPitch(AudioSource* s, float p) {
  if (s && std::isfinite(p)) s->pitch = p;
}
bool isPlaying(const AudioSource* s) {
  return s && s->isPlaying();
}
void play(AudioSource* s) {
  if (s) s->Play();
}
void stop(AudioSource* s) {
  if (s) s->Stop();
}
const AudioClip* clip(const AudioSource* s) {
  return s ? s->clip.get() : nullptr;
}
void setClip(AudioSource* s, std::shared_ptr<const AudioClip> c) {
  if (s) s->clip = std::move(c);
}
bool mute(const AudioSource* s) {
  return s && s->mute;
}
void setMute(AudioSource* s, bool m) {
  if (s) s->mute = m;
}
AudioSource* addAudioSource(GameObject* obj) {
  return obj ? obj->AddComponent<AudioSource>() : nullptr;
}
#else
float volume(const AudioSource*) {
  return 0.0f;
}
void setVolume(AudioSource*, float) {}
void setPitch(AudioSource*, float) {}
bool isPlaying(const AudioSource*) {
  return false;
}
void play(AudioSource*) {}
void stop(AudioSource*) {}
const AudioClip* clip(const AudioSource*) {
  return nullptr;
}
void setClip(AudioSource*, std::shared_ptr<const AudioClip>) {}
bool mute(const AudioSource*) {
  return false;
}
void setMute(AudioSource*, bool) {}
AudioSource* addAudioSource(GameObject*) {
  return nullptr;
}
#endif

#ifdef RR_BIKE_HAS_PARTICLES
ParticleSystem* particles(GameObject* obj) {
  return obj ? obj->GetComponentInChildren<ParticleSystem>(true) : nullptr;
}
void play(ParticleSystem* p) {
  if (p) p->Play();
}
void stop(ParticleSystem* p) {
  if (p) p->Stop();
}
float emissionRate(const ParticleSystem* p) {
  return p ? p->emission.rateOverTime : 0.0f;
}
void setEmissionRate(ParticleSystem* p, float r) {
  if (p && std::isfinite(r)) p->emission.rateOverTime = r;
}
void setEmission(ParticleSystem* p, bool on) {
  if (p) p->emission.enabled = on;
}
bool emission(const ParticleSystem* p) {
  return p && p->emission.enabled;
}
void setStartColor(ParticleSystem* p, Color c) {
  if (p) p->main.startColor = c;
}
#else
ParticleSystem* particles(GameObject*) {
  return nullptr;
}
void play(ParticleSystem*) {}
void stop(ParticleSystem*) {}
float emissionRate(const ParticleSystem*) {
  return 0.0f;
}
void setEmissionRate(ParticleSystem*, float) {}
void setEmission(ParticleSystem*, bool) {}
bool emission(const ParticleSystem*) {
  return false;
}
void setStartColor(ParticleSystem*, Color) {}
#endif

#ifdef RR_BIKE_HAS_CAMERA
bool fieldOfView(GameObject* cameraObject, float& out) {
  Camera* c = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
  if (!c) return false;
  out = c->fieldOfView;
  return true;
}
void setFieldOfView(GameObject* cameraObject, float fov) {
  Camera* c = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
  if (c && std::isfinite(fov)) c->fieldOfView = fov;
}
#else
bool fieldOfView(GameObject*, float&) {
  return false;
}
void setFieldOfView(GameObject*, float) {}
#endif

#ifdef RR_BIKE_HAS_UI
void setText(Text* t, const std::string& s, Color c) {
  if (!t) return;
  t->text = s;
  t->color = c;
}
void setText(Text* t, const std::string& s) {
  if (t) t->text = s;
}
void setFill(Image* i, float amount) {
  if (i) i->fillAmount = Mathf::Clamp01(std::isfinite(amount) ? amount : 0.0f);
}
Transform* transformOf(Image* i) {
  return i ? i->transform() : nullptr;
}
#else
void setText(Text*, const std::string&, Color) {}
void setText(Text*, const std::string&) {}
void setFill(Image*, float) {}
Transform* transformOf(Image*) {
  return nullptr;
}
#endif

#if defined(RR_BIKE_HAS_CAMERA) && defined(RR_BIKE_HAS_PARTICLES)
ParticleSystem* cameraEffect(int index) {
  Camera* c = Camera::main();
  if (!c || index < 0 || index >= c->transform()->childCount()) return nullptr;
  return c->transform()->GetChild(index)->gameObject()->GetComponent<ParticleSystem>();
}
#else
ParticleSystem* cameraEffect(int) {
  return nullptr;
}
#endif

#ifdef RR_BIKE_HAS_MESHES
GameObject* makeOutline(Transform* parent, Vector3 boxCentre, Vector3 boxSize, Vector3 sphereAt,
                        float radius, Color colour) {
  auto mat = Material::Create(colour, ShaderKind::Unlit);
  mat->blendMode = BlendMode::Transparent;
  GameObject* root = GameObject::Create("Outline", parent);
  GameObject* box = GameObject::Create("OutlineBox", root->transform());
  box->transform()->setLocalPosition(boxCentre);
  box->AddComponent<MeshRenderer>(Mesh::Box(boxSize), mat);
  GameObject* ball = GameObject::Create("OutlineCentre", root->transform());
  ball->transform()->setLocalPosition(sphereAt);
  ball->AddComponent<MeshRenderer>(Mesh::Sphere(radius, 10, 8), mat);
  return root;
}
#else
GameObject* makeOutline(Transform*, Vector3, Vector3, Vector3, float, Color) {
  return nullptr;
}
#endif

}  // namespace rr::fx
