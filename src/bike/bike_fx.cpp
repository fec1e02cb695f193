/*
 * Wraps engine lights, sounds, particles, camera and widgets in free functions that accept a null
 * object. Readers then return 0, false or null, and writers do nothing. Numbers that are not
 * finite go two ways: volume and fill fall to 0, while pitch, emission rate and field of view keep
 * their previous value. The last two functions work on the scene itself, one finding an effect
 * under the main camera and one building an outline.
 */
#include "src/bike/bike_fx.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace engine;

namespace rr::fx {

float intensity(const Light* l) {
  return l ? l->intensity : 0.0f;
}
void setIntensity(Light* l, float v) {
  if (l) l->intensity = v;
}

float volume(const AudioSource* s) {
  return s ? s->volume : 0.0f;
}
void setVolume(AudioSource* s, float v) {
  // The finite test comes before the clamp because NaN fails every comparison and could pass
  // through it. So 1.4 gives 1, -0.2 gives 0, and NaN or infinity gives silence.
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
// The pointer is borrowed and adds no owner, so don't keep it past a setClip on the same source.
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

// Leaves `out` untouched when it returns false, so the caller's earlier value survives a missing
// camera.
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

ParticleSystem* cameraEffect(int index) {
  Camera* c = Camera::main();
  // The range test must precede GetChild: with two children only 0 and 1 get through.
  if (!c || index < 0 || index >= c->transform()->childCount()) return nullptr;
  return c->transform()->GetChild(index)->gameObject()->GetComponent<ParticleSystem>();
}

// The box and the sphere are siblings, so boxCentre and sphereAt are both local to the new root
// and neither is relative to the other. They share one material, so a later change to it shows on
// both.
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

}  // namespace rr::fx
