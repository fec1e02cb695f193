/*
 * Builds a small showcase scene entirely in code: a forest course with props, lights and a fire,
 * and over it a canvas with panels, bars, a dial and a button. Registration only hands the scene
 * manager a builder function; running that builder makes the world first, then the UI, and neither
 * half reads anything from the other. Small helpers create each mesh or UI object and return it,
 * so the caller can go on adjusting it. One height function shapes the terrain and also sets most
 * props on the ground. After building, the code shown acts only through the coin's per-frame spin
 * and the button's click handler.
 */
#include "src/scenes/demo_scene.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "src/shared/game_names.h"

namespace rr {

using namespace engine;

namespace {

// Forest palette.
constexpr Color kGrassLow = Color::Hex(0x5f9e3c);
constexpr Color kGrassHigh = Color::Hex(0x86b84a);
constexpr Color kDirt = Color::Hex(0x9a7146);
constexpr Color kRock = Color::Hex(0x8c8a86);
constexpr Color kTrunk = Color::Hex(0x6b4a2e);
constexpr Color kLeaves = Color::Hex(0x2f7a3a);
constexpr Color kSkyTop = Color::Hex(0x3f7fd6);
constexpr Color kHorizon = Color::Hex(0xcfe3ef);
constexpr Color kButton = Color::Hex(0x2e9e5b);
constexpr Color kPanel = Color::Hex(0x1f2a36, 0.82f);

// Takes coordinates in the terrain's own space, not the world's. The terrain object stands at z =
// 30, so a prop at world z must ask for z - 30, as the callers below do; moving the terrain means
// changing each of those calls.
float hills(float x, float z) {
  float h = 3.0f * std::sin(x * 0.045f) * std::cos(z * 0.05f) + 1.5f * std::sin(x * 0.11f + 1.3f) +
            1.2f * std::cos(z * 0.13f + 0.4f);
  // A flat valley along the track so the view reads as a course.
  float valley = std::exp(-(x * x) / 260.0f);
  // The valley factor is 1 at x = 0, which leaves 15% of the hill height there; at x = 16 it has
  // dropped to about 0.37 and 68% remains. The last term is outside that flattening, so past z =
  // 40 the track climbs too, by 0.06 per unit: 3 units at z = 90.
  return h * (1.0f - 0.85f * valley) + 0.5f * (z > 40 ? (z - 40) * 0.12f : 0.0f);
}

// The order of the tests decides the colour: steep ground turns to rock even on the track, and
// grass is reached only outside the 6.4-wide dirt strip. Grass blends by height, from the low
// colour at -2 and below to the high one at 6 and above, so height 2 gives an even mix.
Color terrainColor(float x, float, float height, Vector3 normal) {
  if (normal.y < 0.86f) return kRock;
  if (std::fabs(x) < 3.2f) return kDirt;  // the track
  float t = std::clamp((height + 2.0f) / 8.0f, 0.0f, 1.0f);
  return Color::Lerp(kGrassLow, kGrassHigh, t);
}

// Turns its object about the vertical; coins in the game spin like this.
class DemoSpin : public Component {
 public:
  float degreesPerSecond = 90.0f;
  // Scaling by the frame time keeps the speed independent of the frame rate: at 90 degrees per
  // second a full turn takes 4 seconds.
  void Update() override { transform()->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime, 0)); }
};

// The position is local to the parent, so it is a world position only when no parent is given.
// Mesh and material are shared pointers, which lets many objects use the same pair.
GameObject* meshObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                       Vector3 pos, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->setLocalPosition(pos);
  go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
  return go;
}

RectTransform* uiObject(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot,
                        Vector2 pos, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = go->AddComponent<RectTransform>();
  // Both anchors sit on one point, so sizeDelta is the element's actual size and pos is the offset
  // of its pivot from that point. Callers that want to fill the parent pass zeros and then call
  // StretchToParent.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->setAnchoredPosition(pos);
  return rt;
}

Text* label(const char* name, Transform* parent, const std::string& s, int size, Color c,
            TextAnchor align, bool bold = false) {
  // The text fills its parent's rectangle, so the zero size given here is only a placeholder and
  // the parent decides where the text goes. It is no raycast target, so it can't take a click
  // meant for something beneath it.
  RectTransform* rt = uiObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  rt->StretchToParent();
  Text* t = rt->gameObject()->AddComponent<Text>(s);
  t->fontSize = size;
  t->color = c;
  t->alignment = align;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  t->raycastTarget = false;
  return t;
}

// A rounded panel with a soft drop shadow. The shadow is a sibling placed just
// before the panel, so it draws underneath and moves with nothing else.
Image* panel(Transform* node, Color c) {
  // The node must already have its RectTransform, with anchors, pivot, size and position final:
  // the shadow copies them once and doesn't follow later changes.
  RectTransform* rt = node->gameObject()->GetComponent<RectTransform>();
  GameObject* sh = GameObject::Create(node->gameObject()->name + "_Shadow", node->parent());
  // Taking the node's own index pushes the node one place later, so the shadow comes before it in
  // drawing order.
  sh->transform()->SetSiblingIndex(node->GetSiblingIndex());
  RectTransform* srt = sh->AddComponent<RectTransform>();
  srt->anchorMin = rt->anchorMin;
  srt->anchorMax = rt->anchorMax;
  srt->pivot = rt->pivot;
  srt->sizeDelta = rt->sizeDelta + Vector2(24, 24);
  // The shadow is 12 units larger on each side. Growth spreads from the pivot, so the offset
  // depends on it: -12 at pivot 0, none at 0.5, +12 at 1, and then 5 down. The info panel at (24,
  // -24) with pivot (0, 1) and size 400 x 190 gets a 424 x 214 shadow at (12, -17).
  srt->setAnchoredPosition(rt->anchoredPosition() +
                           Vector2(-12 + 24 * rt->pivot.x, -12 + 24 * rt->pivot.y - 5));
  Image* si = sh->AddComponent<Image>();
  si->sprite = Sprite::SoftShadow();
  si->type = Image::Type::Sliced;
  si->color = Color(0, 0, 0, 0.35f);
  si->raycastTarget = false;
  Image* img = node->gameObject()->AddComponent<Image>();
  img->sprite = Sprite::RoundedRect();
  img->type = Image::Type::Sliced;
  img->color = c;
  return img;
}

void buildWorld() {
  RenderSettings::fog = true;
  // Fog and sky horizon share one colour, so distant ground fades into the sky. Fog is complete at
  // 150, well inside the camera's far plane of 400, so nothing is cut off while still visible.
  RenderSettings::fogColor = kHorizon;
  RenderSettings::fogStartDistance = 40.0f;
  RenderSettings::fogEndDistance = 150.0f;
  RenderSettings::skyTopColor = kSkyTop;
  RenderSettings::skyHorizonColor = kHorizon;
  RenderSettings::skyGroundColor = Color::Hex(0x9fb7a0);
  RenderSettings::ambientLight = Color::Hex(0x6d7a88);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = Tags::kMainCamera;
  cam->transform()->setPosition({0, 7.5f, -18});
  cam->transform()->LookAt(Vector3(0, 2.0f, 14));
  Camera* c = cam->AddComponent<Camera>();
  c->fieldOfView = 60;
  c->farClipPlane = 400;

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setRotation(Quaternion::Euler(48, -35, 0));
  Light* l = sun->AddComponent<Light>();
  l->type = LightType::Directional;
  l->color = Color::Hex(0xfff1d6);
  l->intensity = 0.95f;

  auto flat = [](Color col) { return Material::Create(col); };
  meshObject("Terrain", Mesh::TerrainGrid(180, 180, 48, hills, terrainColor), flat(Color::white()),
             {0, 0, 30});

  // Trees and rocks either side of the track.
  auto trunk = Mesh::Cylinder(0.25f, 2.4f, 6, kTrunk);
  auto crown = Mesh::Sphere(1.5f, 7, 5, kLeaves);
  auto rock = Mesh::Sphere(1.0f, 6, 4, kRock);
  // The colours are given to the meshes themselves, so trunks, crowns, rocks, the crate and the
  // rider can all share this one white material.
  auto white = flat(Color::white());
  for (int i = 0; i < 14; ++i) {
    float side = (i % 2 == 0) ? -1.0f : 1.0f;
    // The remainder scatters the trees without a random generator, so the layout is the same each
    // time. Distances from the centre line run from 7 to 15, clear of the dirt: i = 3 gives 111 %
    // 9 = 3, so x = 10 and z = 10.5.
    float z = -6.0f + i * 5.5f, x = side * (7.0f + (i * 37 % 9));
    float y = hills(x, z - 30.0f);
    // The trunk is 2.4 tall and is raised by half of that to stand on the ground. The crown,
    // stretched to a half-height of 1.95 and centred at 3.2, reaches down to 1.25 and so overlaps
    // the trunk's top.
    meshObject("Trunk", trunk, white, {x, y + 1.2f, z});
    GameObject* top = meshObject("Crown", crown, white, {x, y + 3.2f, z});
    top->transform()->setLocalScale({1, 1.3f, 1});
  }
  for (int i = 0; i < 6; ++i) {
    // Even rocks go left and odd ones right, and the drift of 0.3 per step moves both rows
    // rightwards: -5, -4.4, -3.8 on the left and 4.8, 5.4, 6 on the right.
    float x = (i % 2 ? 4.5f : -5.0f) + i * 0.3f, z = 4.0f + i * 9.0f;
    GameObject* r = meshObject("Rock", rock, white, {x, hills(x, z - 30.0f) + 0.3f, z});
    r->transform()->setLocalScale({1.2f, 0.7f, 1.0f});
  }

  // Glowing rings over the track, the next one brighter.
  auto ring = Mesh::Torus(2.2f, 0.22f, 28, 8, Color::white());
  for (int i = 0; i < 3; ++i) {
    // Each ring needs its own material because the emission differs; with a shared one they would
    // all glow alike.
    auto m = Material::Create(Color::Hex(0xffc83a));
    m->emissionColor = i == 0 ? Color::Hex(0x8a6a10) : Color::Hex(0x3a2c06);
    float z = 6.0f + i * 14.0f;
    meshObject("Ring", ring, m, {0, hills(0, z - 30.0f) + 2.6f, z});
  }

  // A spinning coin, a crate and a rider-sized capsule with a soft blob shadow.
  auto coinMat = Material::Create(Color::Hex(0xffd23f));
  coinMat->emissionColor = Color::Hex(0x332200);
  GameObject* coin =
      meshObject("Coin", Mesh::Cylinder(0.5f, 0.12f, 16), coinMat, {2.2f, 1.4f, 1.0f});
  coin->transform()->setLocalRotation(Quaternion::Euler(90, 0, 0));
  // The coin is tilted to stand on its edge, so the turning is left to an upright parent at the
  // same point. That keeps the spin about the vertical through the coin's centre instead of about
  // the coin's own tilted axis.
  GameObject* spinner = GameObject::Create("CoinSpin");
  spinner->transform()->setPosition({2.2f, 1.4f, 1.0f});
  coin->transform()->SetParent(spinner->transform());
  spinner->AddComponent<DemoSpin>();
  meshObject("Crate", Mesh::Box({1.2f, 1.2f, 1.2f}, Color::Hex(0xb07a3c)), white,
             {-2.6f, hills(-2.6f, -30.0f + 2.0f) + 0.6f, 2.0f});
  meshObject("Rider", Mesh::Capsule(0.45f, 1.8f, 10, Color::Hex(0xd9412b)), white,
             {0, hills(0, -30.0f) + 0.9f, 0});
  auto shadowMat = Material::Create(Color(0, 0, 0, 0.45f), ShaderKind::Unlit);
  shadowMat->mainTexture = Texture::SoftDisc();
  shadowMat->blendMode = BlendMode::Transparent;
  // Lifted 0.03 above the ground height so the disc doesn't lie in the same plane as the terrain
  // and flicker against it.
  meshObject("BlobShadow", Mesh::Plane(1.8f, 1.8f), shadowMat, {0, hills(0, -30.0f) + 0.03f, 0});

  // A camp fire: particles rising from a glowing spot, lit by a flickerless point light.
  GameObject* fire = GameObject::Create("Fire");
  fire->transform()->setPosition({4.5f, hills(4.5f, -30.0f + 6.0f) + 0.2f, 6.0f});
  // Tips the object's forward axis upwards, so the particles rise. Children are tipped as well,
  // which is why the light's local z offset of 0.8 below puts it above the fire.
  fire->transform()->setRotation(Quaternion::Euler(-90, 0, 0));
  ParticleSystem* ps = fire->AddComponent<ParticleSystem>();
  ps->main.startColor = Color::Hex(0xff9a2e);
  ps->main.startLifetime = 1.4f;
  ps->main.startSpeed = 2.2f;
  ps->main.startSize = 0.7f;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  // With a lifetime of 1.4 seconds, 40 particles a second settle at about 56 alive at once.
  ps->emission.rateOverTime = 40;
  ps->shape.angle = 14;
  ps->shape.radius = 0.35f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.start = Color::white();
  ps->colorOverLifetime.end = Color(1, 0.3f, 0.1f, 0);
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.start = 1.0f;
  ps->sizeOverLifetime.end = 0.3f;
  ps->material = Material::Create(Color::white(), ShaderKind::Unlit);
  ps->material->blendMode = BlendMode::Additive;
  ps->seed(7);
  GameObject* glow = GameObject::Create("FireLight", fire->transform());
  glow->transform()->setLocalPosition({0, 0, 0.8f});
  Light* fl = glow->AddComponent<Light>();
  fl->type = LightType::Point;
  fl->color = Color::Hex(0xff6a1a);
  fl->intensity = 1.6f;
  fl->range = 6.0f;
}

void buildUi() {
  GameObject* canvasObj = GameObject::Create("Canvas");
  Canvas* canvas = canvasObj->AddComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  // Adds a RectTransform only if the canvas doesn't have one by now, so the object never gets a
  // second.
  if (!canvasObj->GetComponent<RectTransform>()) canvasObj->AddComponent<RectTransform>();
  Transform* root = canvasObj->transform();

  // Top-left panel: title, coin count in bold numbers, a half-filled fuel bar.
  RectTransform* info = uiObject("Panel_Info", root, {0, 1}, {0, 1}, {24, -24}, {400, 190});
  panel(info->transform(), kPanel);
  RectTransform* title = uiObject("Title", info->transform(), {0, 1}, {0, 1}, {20, -14}, {360, 40});
  label("Txt_Title", title->transform(), "Ring Rider drawing demo", 26, Color::white(),
        TextAnchor::MiddleLeft);
  RectTransform* coins = uiObject("Coins", info->transform(), {0, 1}, {0, 1}, {20, -62}, {360, 44});
  RectTransform* coinIcon =
      uiObject("Img_Coin", coins->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {36, 36});
  Image* ci = coinIcon->gameObject()->AddComponent<Image>();
  ci->sprite = Sprite::Circle();
  ci->color = Color::Hex(0xffd23f);
  RectTransform* coinText =
      uiObject("CoinText", coins->transform(), {0, 0}, {0, 0.5f}, {0, 0}, {0, 0});
  coinText->StretchToParent();
  // Moves the left edge in after the stretch, past the 36-wide icon with a gap of 12.
  coinText->setOffsetMin({48, 0});
  label("Txt_Coins", coinText->transform(), "12 450", 34, Color::Hex(0xffe27a),
        TextAnchor::MiddleLeft, true);

  RectTransform* barBack =
      uiObject("Bar_Fuel", info->transform(), {0, 1}, {0, 1}, {20, -124}, {360, 26});
  Image* back = barBack->gameObject()->AddComponent<Image>();
  back->sprite = Sprite::RoundedRect();
  back->type = Image::Type::Sliced;
  back->pixelsPerUnitMultiplier = 2.0f;
  back->color = Color(1, 1, 1, 0.18f);
  RectTransform* fillRt =
      uiObject("Img_FuelFill", barBack->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
  fillRt->StretchToParent();
  Image* fill = fillRt->gameObject()->AddComponent<Image>();
  fill->color = Color::Hex(0xf2994a);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  // The fill and the caption "Nitro 50%" below are set separately, so a change to one must be made
  // to the other by hand.
  fill->fillAmount = 0.5f;
  fill->raycastTarget = false;
  RectTransform* barLabel =
      uiObject("FuelLabel", info->transform(), {0, 1}, {0, 1}, {20, -156}, {360, 24});
  label("Txt_Fuel", barLabel->transform(), "Nitro 50%", 18, Color(1, 1, 1, 0.8f),
        TextAnchor::MiddleLeft);

  // A radial countdown ring at half, top right, over a dim full disc.
  RectTransform* dial = uiObject("Img_RadialBack", root, {1, 1}, {1, 1}, {-28, -28}, {96, 96});
  Image* dimg = dial->gameObject()->AddComponent<Image>();
  dimg->sprite = Sprite::Circle();
  dimg->color = Color(0.12f, 0.16f, 0.21f, 0.6f);
  dimg->raycastTarget = false;
  // Uses the same anchor, pivot, offset and size as the disc and is created after it, so it covers
  // the disc exactly and draws on top. Move or resize both together.
  RectTransform* ring = uiObject("Img_Radial", root, {1, 1}, {1, 1}, {-28, -28}, {96, 96});
  Image* rimg = ring->gameObject()->AddComponent<Image>();
  rimg->sprite = Sprite::Circle();
  rimg->type = Image::Type::Filled;
  rimg->fillMethod = Image::FillMethod::Radial360;
  rimg->fillOrigin = Image::Origin360Top;
  rimg->fillAmount = 0.5f;
  rimg->color = Color::Hex(0x56ccf2);

  // Bottom centre: the button and the text it rewrites.
  RectTransform* status =
      uiObject(kDemoStatusName, root, {0.5f, 0}, {0.5f, 0}, {0, 130}, {640, 40});
  Text* statusText = status->gameObject()->AddComponent<Text>(kDemoStatusStart);
  statusText->fontSize = 28;
  statusText->color = Color::white();
  statusText->alignment = TextAnchor::MiddleCenter;
  statusText->raycastTarget = false;
  Shadow* ts = status->gameObject()->AddComponent<Shadow>();
  ts->effectColor = Color(0, 0, 0, 0.6f);
  ts->effectDistance = {2, -2};

  RectTransform* btn = uiObject(kDemoButtonName, root, {0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 72});
  Image* bimg = panel(btn->transform(), kButton);
  Button* button = btn->gameObject()->AddComponent<Button>();
  // The button tints the panel's image, which also receives the clicks, since the label above it
  // and the shadow below it are not raycast targets.
  button->targetGraphic = bimg;
  RectTransform* bl =
      uiObject("Label", btn->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  bl->StretchToParent();
  Text* blt = bl->gameObject()->AddComponent<Text>("Press me");
  blt->fontSize = 30;
  blt->fontStyle = FontStyle::Bold;
  blt->color = Color::white();
  blt->alignment = TextAnchor::MiddleCenter;
  blt->raycastTarget = false;
  // The handler outlives this function, so it can't hold locals by reference. The Ref is tested on
  // each click in case the text has been destroyed, and the counter lives on the heap so that its
  // value carries over between clicks and is shared by copies of the handler.
  Ref<Text> statusRef(statusText);
  auto clicks = std::make_shared<int>(0);
  button->onClick.AddListener([statusRef, clicks] {
    if (!statusRef) return;
    ++*clicks;
    // The count is raised before the text is written, so the first click reads "Clicked 1 time"
    // and the second "Clicked 2 times".
    statusRef->text = "Clicked " + std::to_string(*clicks) + (*clicks == 1 ? " time" : " times");
  });

  // Bottom-left footnote: the frame-rate key, and a character the font lacks (a box).
  RectTransform* foot = uiObject("Footnote", root, {0, 0}, {0, 0}, {24, 16}, {520, 28});
  label("Txt_Footnote", foot->transform(), "F3 frame rate \xc2\xb7 missing glyph: \xe4\xb8\xad", 18,
        Color(1, 1, 1, 0.85f), TextAnchor::MiddleLeft);
}

void BuildDemoScene() {
  buildWorld();
  buildUi();
}

}  // namespace

// Passes the builder without running it, so nothing is created here. Call this before the scene is
// asked for by its name or build index.
void RegisterDemoScene() {
  SceneManager::Register("demo", kDemoBuildIndex, BuildDemoScene);
}

}  // namespace rr
