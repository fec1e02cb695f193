/*
 * Builds the ghost from the ridden bike's own builders (BikeBody, Wheel, ForkSliders), then goes
 * over the renderers under its root and gives each a grey copy of its mesh plus a slightly swollen
 * copy as outline. The tag with the gap goes on a separate canvas. Root and tag label are both
 * handed back switched off, with the pointers the caller needs to move, show and fill them.
 */
#include "src/scenes/ghost_look.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/bike/rider_animator.h"

using namespace engine;

namespace rr::visuals {

namespace {

// The model in light greys by its own shading, so the tint of the ghost's material
// gives one colour that still shows the parts apart.
std::shared_ptr<Mesh> ghostly(const std::shared_ptr<Mesh>& from) {
  // The lambda holds its own reference to the source mesh and works on a copy, so other users of
  // that mesh keep their colours.
  return Mesh::Deferred("Ghost", [from] {
    auto m = std::make_shared<Mesh>(*from);
    for (Color& c : m->colors()) {
      // The weights add up to 1, so channels in 0 to 1 give greys from 0.55 to 1. Pure red has lum
      // 0.3 and becomes 0.55 + 0.135 = 0.685.
      float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      float v = 0.55f + 0.45f * lum;
      c = Color(v, v, v, 1.0f);
    }
    return m;
  });
}

// The same surfaces pushed out along their corners' mean normals: drawn by its inner
// faces behind a body that writes depth, it shows as a rim round the body.
std::shared_ptr<Mesh> shell(const std::shared_ptr<Mesh>& from, float thickness) {
  return Mesh::Deferred("GhostShell", [from, thickness] {
    auto m = std::make_shared<Mesh>(*from);
    std::vector<Vector3>& v = m->vertices();
    const std::vector<Vector3>& n = m->normals();
    auto key = [](Vector3 p) {
      auto q = [](float f) { return static_cast<long>(std::lround(f * 2000.0f)); };
      return std::tuple<long, long, long>{q(p.x), q(p.y), q(p.z)};
    };
    // Corners at one place but with different normals fall under one key, rounded to 1/2000 of a
    // unit: 0.5 and 0.5001 both give 1000. Moved along their separate normals instead, they would
    // split the shell open at hard edges.
    std::map<std::tuple<long, long, long>, Vector3> mean;
    for (size_t i = 0; i < v.size() && i < n.size(); ++i) mean[key(v[i])] += n[i];
    // Runs after the sums are complete, since keys must come from positions that have not moved
    // yet.
    for (size_t i = 0; i < v.size(); ++i) {
      Vector3 d = mean[key(v[i])].normalized();
      v[i] = v[i] + d * thickness;
    }
    for (Color& c : m->colors()) c = Color::white();
    m->RecalculateBounds();
    m->MarkModified();
    return m;
  });
}

}  // namespace

GhostParts Ghost(const BikePaint& paint) {
  GhostParts out;
  out.root = GameObject::Create("GhostBike");
  GameObject* look = GameObject::Create("Look", out.root->transform());
  out.look = look->transform();
  GameObject* mainBody = GameObject::Create("MainBody", out.look);
  // Midway between the wheels below: (1.2 - 0.3) / 2 = 0.45.
  mainBody->transform()->setLocalPosition({0, 0, 0.45f});
  GameObject* bar = GameObject::Create("Handlebar", mainBody->transform());
  GameObject* rider = GameObject::Create("Rider", mainBody->transform());
  GameObject* torso = GameObject::Create("Torso", rider->transform());
  BikeBody(mainBody, bar, rider, torso, paint);
  // Posed once: the ghost's rider does not move on the bike.
  if (auto* anim = rider->GetComponent<RiderAnimator>()) anim->setEnabled(false);
  GameObject* wheels = GameObject::Create("Suspension", out.look);
  for (float z : {1.2f, -0.3f}) {
    GameObject* w = GameObject::Create(z > 0 ? "WheelFront" : "WheelBack", wheels->transform());
    w->transform()->setLocalPosition({0, 0.4f, z});
    Wheel(w, 0.3f, paint, z > 0);
    if (z > 0) ForkSliders(w, paint);
  }

  // Both materials are made on the first call and shared by later ghosts.
  static std::shared_ptr<Material> body = [] {
    auto m = Material::Create(Color(0.45f, 0.85f, 1.0f, 0.45f), ShaderKind::Unlit);
    m->blendMode = BlendMode::Transparent;
    m->depthWrite = true;
    return m;
  }();
  static std::shared_ptr<Material> rim = [] {
    auto m = Material::Create(Color(0.8f, 1.0f, 1.0f, 0.95f), ShaderKind::Unlit);
    m->blendMode = BlendMode::Transparent;
    m->cullFront = true;
    m->renderQueue = 1;
    return m;
  }();
  // Both copies derive from the original mesh, so it is kept in m before the renderer's own is
  // replaced.
  for (MeshRenderer* r : out.root->GetComponentsInChildren<MeshRenderer>(true)) {
    std::shared_ptr<Mesh> m = r->mesh;
    r->mesh = ghostly(m);
    r->sharedMaterial = body;
    GameObject* edge = GameObject::Create("Outline", r->transform());
    edge->AddComponent<MeshRenderer>(shell(m, 0.035f), rim);
  }
  out.root->SetActive(false);

  // The tag: a dark chip with the gap, its bottom centre over the ghost's head.
  GameObject* canvas = GameObject::Create("GhostTag");
  Canvas* c = canvas->AddComponent<Canvas>();
  c->referenceResolution = {1280.0f, 720.0f};
  c->sortingOrder = 5;
  canvas->AddComponent<RectTransform>();
  GameObject* label = GameObject::Create("Label", canvas->transform());
  RectTransform* rt = label->AddComponent<RectTransform>();
  // Anchored to the canvas corner, so the label's position counts from the bottom left.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.0f};
  rt->sizeDelta = {190, 40};
  Image* chip = label->AddComponent<Image>();
  chip->sprite = Sprite::RoundedRect();
  chip->type = Image::Type::Sliced;
  chip->color = Color(0.06f, 0.1f, 0.16f, 0.72f);
  chip->raycastTarget = false;
  GameObject* text = GameObject::Create("Gap", label->transform());
  RectTransform* tr = text->AddComponent<RectTransform>();
  tr->anchorMin = {0, 0};
  tr->anchorMax = {1, 1};
  tr->sizeDelta = {0, 0};
  Text* t = text->AddComponent<Text>("GHOST +0.0 s");
  t->fontSize = 24;
  t->fontStyle = FontStyle::Bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  // Only the label is switched off; its canvas stays active.
  label->SetActive(false);
  out.label = rt;
  out.gap = t;
  return out;
}

}  // namespace rr::visuals
