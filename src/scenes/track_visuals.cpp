/*
 * Gives the objects of a scene their looks and sounds: meshes, synthesised clips, particles,
 * lights, effects at the lens and the gauges on screen, all set up from numbers in code. Small
 * helpers such as part, source, puff, node and image apply common defaults, and callers then
 * change single settings, so a change has to come after the helper's call. BikeEffects, Camera and
 * Hud store what they make in fields of BikeControl, SpeedEffects and BikeCamera; parts left dark,
 * silent or inactive here are reached through those fields. Some positions and child orders are
 * relied on by BuildBike, which calls BikeEffects late in its own work.
 */
#include "src/scenes/track_visuals.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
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
#include "engine/ui/text.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/bike/speed_effects.h"
#include "src/shared/game_names.h"

using namespace engine;

namespace rr::visuals {

namespace {

// One white material serves every mesh drawn through draw, and the colours come from the meshes.
// Changing it for one object would change all the others, so an object that needs its own look
// takes its own material, as the arrow and the streaks do.
std::shared_ptr<Material> flat() {
  static std::shared_ptr<Material> m = Material::Create(Color::white());
  return m;
}

MeshRenderer* draw(GameObject* obj, std::shared_ptr<Mesh> mesh) {
  return obj->AddComponent<MeshRenderer>(std::move(mesh), flat());
}

// The position and rotation are local to `parent`. Only a renderer is added, no collider, so a
// part can't be hit.
GameObject* part(const char* name, Transform* parent, Vector3 at, std::shared_ptr<Mesh> mesh,
                 Quaternion rot = Quaternion::identity()) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->setLocalPosition(at);
  g->transform()->setLocalRotation(rot);
  draw(g, std::move(mesh));
  return g;
}

// Engine notes are built from a few harmonics so the pitch changes read as revs.
constexpr int kToneRate = 22050;

std::vector<float> synthTone(float hz, float noise, int n) {
  const int rate = kToneRate;
  std::vector<float> s(static_cast<size_t>(n));
  // A fixed seed gives the same noise on each run.
  uint32_t seed = 12345;
  // The first harmonic turns by a fixed angle per sample (a rotation in double keeps it
  // on the circle for the clip's length); the second and third come from its sine and
  // cosine, so a sample costs no library call.
  const double step = 2 * 3.14159265358979323846 * hz / rate;
  // At 55 Hz the step is about 0.0157 radians, so one turn takes about 401 samples.
  const double turnC = std::cos(step), turnS = std::sin(step);
  double c = 1.0, sn = 0.0;
  for (int i = 0; i < n; ++i) {
    float s1 = static_cast<float>(sn), c1 = static_cast<float>(c);
    // The new cosine waits in `nc` because the sine's update on the next line still needs the old
    // one; writing `c` at once would bend the rotation off the circle.
    double nc = c * turnC - sn * turnS;
    sn = sn * turnC + c * turnS;
    c = nc;
    // Double and triple angle formulas: sin 2x = 2 sin x cos x and sin 3x = sin x (3 - 4 sin² x),
    // weighted so that the higher harmonics are quieter.
    float v = 0.5f * s1 + 0.25f * (2 * s1 * c1) + 0.12f * (s1 * (3 - 4 * s1 * s1));
    // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on; a signed
    // seed would overflow.
    seed = seed * 1664525u + 1013904223u;
    // The low 8 bits, the least random of such a generator, are dropped. The 24 left fit a float
    // exactly and map to -1 up to just under 1.
    float r = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    s[static_cast<size_t>(i)] = 0.4f * ((1.0f - noise) * v + noise * r);
  }
  return s;
}

// Clips are immutable and the same for every bike built, so each is made once, and
// only when first heard.
AudioClipPtr tone(const char* name, float hz, float noise, float seconds = 1.0f) {
  static std::map<std::tuple<std::string, float, float, float>, AudioClipPtr> made;
  // The name is compared as text, and all four values must match to share a clip. A new key yields
  // an empty pointer, which is the sign to make the clip; the reference then fills the map's own
  // entry.
  AudioClipPtr& clip = made[{name, hz, noise, seconds}];
  if (!clip) {
    // Fractions of a sample are cut off: 0.25 s gives 5512, not 5512.5. The looping tones last one
    // second at a whole number of hertz, so they end on a full cycle and their harmonics join up
    // again.
    int n = static_cast<int>(seconds * kToneRate);
    // The values are captured by copy because the samples may be made after this call has
    // returned.
    clip = AudioClip::Deferred(name, n, 1, kToneRate,
                               [hz, noise, n] { return synthTone(hz, noise, n); });
  }
  return clip;
}

// Wind: noise through two soft low-pass filters, swelling in slow gusts. The loop's start
// is blended with what would have followed its end, so it repeats without a click.
AudioClipPtr windClip() {
  static AudioClipPtr clip = [] {
    // 66150 samples for three seconds and 4410 for the blend. Both are compile-time constants,
    // which is why the inner lambda can use them without a capture; values known only at run time
    // would have to be captured by copy.
    const int n = 3 * kToneRate, fade = kToneRate / 5;
    return AudioClip::Deferred("wind", n, 1, kToneRate, [] {
      // The extra `fade` samples are the continuation past the loop's end that the blend below
      // needs.
      std::vector<float> raw(static_cast<size_t>(n + fade));
      uint32_t seed = 777;
      float low = 0.0f, lower = 0.0f;
      for (int i = 0; i < n + fade; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // Each filter moves a fixed share of the way to its input per sample, 12% and then 5% of
        // what the first gives, so the second keeps only the deeper rumble.
        low += (white - low) * 0.12f;
        lower += (low - lower) * 0.05f;
        float t = static_cast<float>(i) / static_cast<float>(n);
        // Both swells make whole turns over the loop, one and three, so the gust at its end equals
        // the gust at its start. It ranges within 0.3 to 1.
        float gust = 0.65f + 0.25f * std::sin(2.0f * Mathf::PI * t) +
                     0.1f * std::sin(2.0f * Mathf::PI * 3.0f * t + 1.0f);
        raw[static_cast<size_t>(i)] = (lower * 3.0f + low * 0.6f) * gust;
      }
      std::vector<float> out(raw.begin(), raw.begin() + n);
      for (int i = 0; i < fade; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the weight k is 0 and the sample is raw[n], the true successor of the last one,
        // raw[n - 1]. By the end of the fade k is nearly 1 and the plain recording has taken over.
        out[static_cast<size_t>(i)] =
            raw[static_cast<size_t>(i)] * k + raw[static_cast<size_t>(n + i)] * (1.0f - k);
      }
      for (float& v : out) v = Mathf::Clamp(v, -1.0f, 1.0f);
      return out;
    });
  }();
  return clip;
}

// Looping sources start by themselves and single sounds wait to be played. A loop that has to wait
// needs playOnAwake cleared after this call, as for nitro and wind.
AudioSource* source(GameObject* obj, AudioClipPtr clip, bool loop, float volume) {
  AudioSource* a = obj->AddComponent<AudioSource>();
  a->clip = std::move(clip);
  a->loop = loop;
  a->volume = volume;
  a->playOnAwake = loop;
  return a;
}

// A `rate` of 0 makes a system that emits nothing by itself until it gets a burst or a higher
// rate.
ParticleSystem* puff(GameObject* obj, Color c, float rate, float speed, float life, float size) {
  ParticleSystem* p = obj->AddComponent<ParticleSystem>();
  p->main.startColor = c;
  p->main.startLifetime = life;
  p->main.startSpeed = speed;
  p->main.startSize = size;
  // In world space the puffs stay behind where they were emitted while the bike rides on.
  p->main.simulationSpace = ParticleSystemSimulationSpace::World;
  // Well above need at the rates set here: the live count settles near rate times lifetime, for
  // the water splash 40 * 0.6 = 24.
  p->main.maxParticles = 200;
  p->emission.rateOverTime = rate;
  p->shape.angle = 20.0f;
  p->shape.radius = 0.1f;
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.start = c;
  // The same colour at alpha 0, so puffs fade out rather than vanish.
  p->colorOverLifetime.end = Color(c.r, c.g, c.b, 0.0f);
  return p;
}

}  // namespace

// Adds the look only. The track's own box helper adds the collider and passes the same size to
// both, which keeps what is seen and what is hit alike.
void Box(GameObject* obj, Vector3 size, Color colour) {
  draw(obj, Mesh::Box(size, colour));
}

namespace {
// A flat arrow pointing along +z, its face up (+y): a head and a shaft as two slabs of
// `thickness`, outlined below by a larger dark copy so it reads against sky and snow.
std::shared_ptr<Mesh> arrowMesh() {
  // Both shapes come to 40 triangles: a head of 8 and a shaft of 12, twice. Corners aren't shared,
  // so the mesh has 120 vertices.
  return Mesh::Deferred("Arrow", [] {
    auto m = std::make_shared<Mesh>();
    // `outline` holds (x, z) pairs and must be convex: the faces are fanned from its first corner,
    // and the sides find their outward direction from its middle.
    auto slab = [&](std::vector<Vector2> outline, float y0, float y1, Color c) {
      auto tri = [&](Vector3 a, Vector3 b, Vector3 d, Vector3 outward) {
        Vector3 n = Vector3::Cross(b - a, d - a);
        // The corners may come in either order. If the normal points away from `outward`, two
        // corners are swapped and the normal turned, so winding and normal agree.
        if (Vector3::Dot(n, outward) < 0.0f) std::swap(b, d), n = -n;
        // Taken before the three corners are added, so it is the index of the first of them.
        uint32_t base = static_cast<uint32_t>(m->vertices().size());
        for (Vector3 p : {a, b, d}) {
          m->vertices().push_back(p);
          m->normals().push_back(n.normalized());
          m->colors().push_back(c);
          m->uv().push_back({0, 0});
        }
        m->triangles().insert(m->triangles().end(), {base, base + 1, base + 2});
      };
      const size_t n = outline.size();
      for (size_t i = 1; i + 1 < n; ++i) {
        Vector2 a = outline[0], b = outline[i], d = outline[i + 1];
        tri({a.x, y1, a.y}, {b.x, y1, b.y}, {d.x, y1, d.y}, Vector3::up());
        tri({a.x, y0, a.y}, {b.x, y0, b.y}, {d.x, y0, d.y}, Vector3::down());
      }
      Vector2 mid;
      for (Vector2 p : outline) mid = mid + p / static_cast<float>(n);
      // Unlit, so the sides carry their own shade and the slab still reads as one.
      const Color face = c;
      // `tri` reads `c` by reference, so from here on it paints at 70% brightness. The top and
      // bottom must therefore be made before this line and the sides after it.
      c = Color(face.r * 0.7f, face.g * 0.7f, face.b * 0.7f, face.a);
      for (size_t i = 0; i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        // From the middle of the outline to the middle of this edge; it need not be perpendicular
        // to the edge, only point to its outer side.
        Vector2 e = (a + b) * 0.5f - mid;
        Vector3 out{e.x, 0, e.y};
        tri({a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, out);
        tri({a.x, y0, a.y}, {b.x, y1, b.y}, {a.x, y1, a.y}, out);
      }
    };
    auto shape = [&](float grow, float y0, float y1, Color c) {
      slab({{-0.36f * grow, 0.02f - 0.06f * (grow - 1)},
            {0.36f * grow, 0.02f - 0.06f * (grow - 1)},
            {0.0f, 0.5f + 0.1f * (grow - 1)}},
           y0, y1, c);
      slab({{-0.14f * grow, -0.46f - 0.1f * (grow - 1)},
            {0.14f * grow, -0.46f - 0.1f * (grow - 1)},
            {0.14f * grow, 0.06f},
            {-0.14f * grow, 0.06f}},
           y0, y1, c);
    };
    // The head starts at z = 0.02 and the shaft ends at 0.06, so they overlap and leave no gap.
    shape(1.0f, -0.04f, 0.05f, Color::Hex(0xffd23a));
    // The dark copy's top, at -0.03, lies between the bright slab's bottom at -0.04 and top at
    // 0.05, so no two faces of the copies share a height and flicker. Its head stands out by 0.36
    // * 0.32, about 0.115, on each side.
    shape(1.32f, -0.09f, -0.03f, Color::Hex(0x3a2a06));
    // The bounds depend on the vertices, so this waits until both shapes are in.
    m->RecalculateBounds();
    m->MarkModified();
    return m;
  });
}
}  // namespace

// The face is a child of its own, so it can be turned without touching the arrow's place above the
// bike. BuildBike keeps the returned transform in mg_ArrowFace.
Transform* Arrow(GameObject* arrow) {
  GameObject* face = GameObject::Create("Face", arrow->transform());
  // Unlit: the same bright yellow whichever way the sun falls, in the forest and the snow.
  face->AddComponent<MeshRenderer>(arrowMesh(),
                                   Material::Create(Color::white(), ShaderKind::Unlit));
  return face->transform();
}

void Dust(GameObject* dustTemplate) {
  ParticleSystem* p = puff(dustTemplate, Color(0.7f, 0.6f, 0.45f, 0.6f), 25.0f, 1.2f, 0.9f, 0.5f);
  // Copies of the template start without emitting; emission has to be turned on for dust to show.
  p->emission.enabled = false;
  // This pitch points the local +z axis backwards and 30 degrees up.
  p->transform()->setLocalRotation(Quaternion::Euler(-150, 0, 0));
}

// Call it after bikeSetting.hitGround is filled, since the sounds are put into the entries found
// there, and after BuildBike's numbered children exist, since two more are added to the bike here.
void BikeEffects(BikeControl* bike, GameObject* mainBody, GameObject* exhaust) {
  Transform* b = mainBody->transform();
  GameObject* lamp = part("BrakeLight", b, {0, 0.95f, -0.94f},
                          Mesh::Box({0.14f, 0.06f, 0.03f}, Color::Hex(0xff2020)));
  Light* l = lamp->AddComponent<Light>();
  l->color = Color(1, 0.1f, 0.05f, 1);
  l->range = 3.0f;
  // The lamp's box is visible from the start, but its light is dark until the intensity is raised
  // through brakeLights.
  l->intensity = 0.0f;
  bike->bikeLights.brakeLights.push_back(l);

  GameObject* pipe1 = GameObject::Create("Exhaust1", exhaust->transform());
  // Must stay the second child of `exhaust`: BuildBike fetches it with GetChild(1) and replaces
  // the offset set below with one that suits the model's pipes.
  GameObject* pipe2 = GameObject::Create("Exhaust2", exhaust->transform());
  pipe2->transform()->setLocalPosition({-0.3f, 0, 0});
  for (GameObject* g : {pipe1, pipe2})
    g->transform()->setLocalRotation(Quaternion::Euler(0, 180, 0));
  // Rate 0: the flames stay out until their emission is raised.
  bike->bikeParticles.shiftParticle1 =
      puff(pipe1, Color(0.4f, 0.6f, 1.0f, 0.8f), 0, 3, 0.3f, 0.25f);
  bike->bikeParticles.shiftParticle2 =
      puff(pipe2, Color(0.4f, 0.6f, 1.0f, 0.8f), 0, 3, 0.3f, 0.25f);

  GameObject* sounds = GameObject::Create("Sounds", bike->transform());
  auto& s = bike->bikeSounds;
  // The three engine loops all start at once, at volumes 1, 0.5 and 0, so blending from one to
  // another takes only volume changes.
  s.IdleEngine = source(sounds, tone("idle", 55, 0.15f), true, 1.0f);
  s.LowEngine = source(sounds, tone("low", 90, 0.2f), true, 0.5f);
  s.HighEngine = source(sounds, tone("high", 140, 0.25f), true, 0.0f);
  s.nitro = source(sounds, tone("nitro", 400, 0.9f), true, 0.0f);
  // Undoes the automatic start that source gives to loops.
  s.nitro->playOnAwake = false;
  s.switchGear = source(sounds, tone("gear", 900, 0.5f, 0.06f), false, 0.6f);
  s.lowCrash = source(sounds, tone("crash", 70, 0.8f, 0.25f), false, 0.8f);

  AudioClipPtr gravel = tone("gravel", 180, 0.95f), skid = tone("skid", 700, 0.6f),
               road = tone("road", 120, 0.5f), splash = tone("splash", 300, 0.98f);
  // Entries are matched by tag, so their order doesn't matter; one with another tag keeps the
  // sounds it has. An empty list is left empty, without an error.
  for (auto& g : bike->bikeSetting.hitGround) {
    if (g.tag == Tags::kDust) g.groundSound = gravel, g.brakeSound = gravel;
    if (g.tag == Tags::kStreet) g.groundSound = road, g.brakeSound = skid;
    if (g.tag == Tags::kWater) g.groundSound = splash, g.brakeSound = splash;
  }

  GameObject* splashFx = GameObject::Create("WaterSplash", bike->transform());
  splashFx->transform()->setLocalPosition({0, 0.2f, 0});
  splashFx->transform()->setLocalRotation(Quaternion::Euler(-90, 0, 0));
  // Pitched by -90 degrees, the local +z axis points up; gravity then pulls the drops down again.
  puff(splashFx, Color(0.75f, 0.88f, 1.0f, 0.8f), 40, 2.5f, 0.6f, 0.35f)->main.gravityModifier = 1;
  splashFx->SetActive(false);
  bike->mg_WaterEffect = splashFx;
}

void Environment() {
  RenderSettings::fog = true;
  RenderSettings::fogStartDistance = 80.0f;
  RenderSettings::fogEndDistance = 260.0f;
  RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.42f, 1);
  RenderSettings::skyTopColor = Color::Hex(0x3f7fd6);
  RenderSettings::skyHorizonColor = Color::Hex(0xd8e6ef);
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setRotation(Quaternion::Euler(50, -30, 0));
  Light* l = sun->AddComponent<Light>();
  l->type = LightType::Directional;
  l->color = Color(1.0f, 0.95f, 0.85f, 1);
  l->intensity = 1.1f;
  // a few trees around the ground so speed reads on screen
  const Color trunk = Color::Hex(0x6b4a2b), leaves = Color::Hex(0x2f7a3a);
  // 24 steps of 15 degrees close a ring around (0, 40). The remainders vary its radii, 60 to 84
  // across and 70 to 100 along, so the trees don't stand in a neat oval: i = 0 lands at (0, 0,
  // 110), i = 6 at (60, 0, 40).
  for (int i = 0; i < 24; ++i) {
    float a = i * 15.0f * Mathf::Deg2Rad;
    Vector3 p{std::sin(a) * (60.0f + (i % 3) * 12.0f), 0,
              40 + std::cos(a) * (70.0f + (i % 4) * 10.0f)};
    GameObject* tree = GameObject::Create("Tree");
    tree->transform()->setPosition(p);
    part("Trunk", tree->transform(), {0, 1.2f, 0}, Mesh::Cylinder(0.25f, 2.4f, 6, trunk));
    part("Crown", tree->transform(), {0, 3.4f, 0}, Mesh::Sphere(1.6f, 7, 5, leaves));
  }
}

void Camera(GameObject* cameraObject) {
  // The namespace is spelled out because this function's own name hides the engine's type.
  engine::Camera* c = cameraObject->AddComponent<engine::Camera>();
  c->fieldOfView = 60.0f;
  // Beyond the 260 at which Environment's fog ends, so distant things are lost in fog before they
  // are cut off.
  c->farClipPlane = 400.0f;
  // Effects in front of the lens: 0 coin pickup, 1 booster running, 2 booster pickup.
  const Color gold = Color::Hex(0xffd23a), blue = Color(0.45f, 0.75f, 1.0f, 0.7f);
  const Color colours[] = {gold, blue, blue};
  const char* names[] = {"CoinFx", "BoosterFx", "BoosterPickupFx"};
  for (int i = 0; i < 3; ++i) {
    GameObject* g = GameObject::Create(names[i], cameraObject->transform());
    g->transform()->setLocalPosition({0, -0.3f, 2.5f});
    // Turned to face the lens. At speed 6 for 0.35 s a particle covers 2.1, less than the 2.5 to
    // the camera, so it fades before reaching it.
    g->transform()->setLocalRotation(Quaternion::Euler(180, 0, 0));
    ParticleSystem* p = puff(g, colours[i], i == 1 ? 60.0f : 0.0f, 6.0f, 0.35f, 0.12f);
    // Replaces puff's world space: these effects must travel with the camera instead of trailing
    // behind it.
    p->main.simulationSpace = ParticleSystemSimulationSpace::Local;
    p->main.playOnAwake = false;
    p->shape.angle = 35.0f;
    p->shape.radius = 1.2f;
    // The two pickup effects have rate 0 and throw 25 particles at once, one time per play; the
    // booster's streams at 60 a second and loops.
    if (i != 1) p->emission.bursts = {ParticleSystem::Burst{0.0f, 25}};
    p->main.loop = i == 1;
  }

  // Wind in the ears and streaks past the lens: the speed felt, not read off the gauge.
  SpeedEffects* feel = cameraObject->AddComponent<SpeedEffects>();
  AudioSource* wind = source(cameraObject, windClip(), true, 0.0f);
  wind->playOnAwake = false;
  feel->wind = wind;
  GameObject* streaks = GameObject::Create("Streaks", cameraObject->transform());
  // All streaks share this material, so one change to `streakLook` fades them together. Its alpha
  // of 0 makes them start invisible.
  auto look = Material::Create(Color(1, 1, 1, 0), ShaderKind::Unlit);
  look->blendMode = BlendMode::Additive;
  auto line = Mesh::Box({0.025f, 0.025f, 2.2f}, Color(0.85f, 0.95f, 1.0f, 1));
  for (int i = 0; i < 20; ++i) {
    GameObject* g = GameObject::Create("Streak", streaks->transform());
    g->AddComponent<MeshRenderer>(line, look);
    feel->streaks.emplace_back(g->transform());
  }
  // Switched off as a group through the parent, so one SetActive on mg_Streaks shows or hides all
  // 20.
  streaks->SetActive(false);
  feel->mg_Streaks = streaks;
  feel->streakLook = look;
}

namespace {
// With both anchors on one point, `size` is the real size and `pos` the offset of the pivot from
// that point. The gauges, for example, use the lower right corner for both and {-24, 24}, which
// leaves a margin of 24 on each side.
GameObject* node(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                 Vector2 pivot) {
  GameObject* g = GameObject::Create(name, parent->transform());
  RectTransform* rt = g->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->setAnchoredPosition(pos);
  return g;
}
Image* image(GameObject* g, std::shared_ptr<Sprite> sprite, Color c) {
  Image* i = g->AddComponent<Image>();
  i->sprite = std::move(sprite);
  // Tests the stored sprite because the parameter has been moved from. Slicing keeps the rounded
  // corners' shape at any size; a null sprite, as the needle has, keeps the default type.
  if (i->sprite == Sprite::RoundedRect()) i->type = Image::Type::Sliced;
  i->color = c;
  // Pictures let touches through unless the caller turns this on again, as pedal does.
  i->raycastTarget = false;
  return i;
}
Text* label(GameObject* g, const char* s, int size, Color c, TextAnchor a) {
  Text* t = g->AddComponent<Text>(s);
  t->fontSize = size;
  t->fontStyle = FontStyle::Bold;
  t->color = c;
  t->alignment = a;
  // The glyph covers its whole pedal, so a label that caught touches would keep them from the
  // pedal's image.
  t->raycastTarget = false;
  return t;
}
}  // namespace

// A phone's on-screen pedal: holds its value while pressed, lets go on release.
void pedal(GameObject* parent, const char* name, const char* glyph, Vector2 anchor, Vector2 pos,
           Color c, std::function<void(BikeCamera*, bool)> hold) {
  GameObject* g = node(name, parent, anchor, pos, {118, 118}, {0.5f, 0.5f});
  image(g, Sprite::Circle(), Color(c.r, c.g, c.b, 0.7f))->raycastTarget = true;
  Button* b = g->AddComponent<Button>();
  // The camera is looked up at each press, not when the pedal is built; with none present the
  // press does nothing. `hold` is copied into both listeners, as they outlive this call.
  b->onPointerDown.AddListener([hold] {
    if (BikeCamera::_instance) hold(BikeCamera::_instance.get(), true);
  });
  b->onPointerUp.AddListener([hold] {
    if (BikeCamera::_instance) hold(BikeCamera::_instance.get(), false);
  });
  GameObject* t = node("Glyph", g, {0.5f, 0.5f}, {0, 0}, {118, 118}, {0.5f, 0.5f});
  label(t, glyph, 40, Color::white(), TextAnchor::MiddleCenter);
}

void pedals(GameObject* root) {
  const Color grey(0.35f, 0.38f, 0.45f, 1), green(0.2f, 0.7f, 0.3f, 1), red(0.85f, 0.25f, 0.2f, 1),
      orange(0.95f, 0.55f, 0.15f, 1), blue(0.25f, 0.5f, 0.9f, 1);
  const Vector2 bl{0, 0}, br{1, 0}, tl{0, 1};
  pedal(root, "Btn_Left", "\u25C0", bl, {90, 90}, grey,
        [](BikeCamera* c, bool d) { c->BikeSteer(d ? -1.0f : 0.0f); });
  pedal(root, "Btn_Right", "\u25B6", bl, {230, 90}, grey,
        [](BikeCamera* c, bool d) { c->BikeSteer(d ? 1.0f : 0.0f); });
  pedal(root, "Btn_Back", "\u25BC", br, {-500, 90}, red,
        [](BikeCamera* c, bool d) { c->BikeAccelBack(d ? -1.0f : 0.0f); });
  // Its centre at -420 and radius of 59 put its right edge at -361, just clear of the gauges,
  // which begin at -24 - 330 = -354.
  pedal(root, "Btn_Forward", "\u25B2", br, {-420, 230}, green,
        [](BikeCamera* c, bool d) { c->BikeAccelForward(d ? 1.0f : 0.0f); });
  pedal(root, "Btn_HandBrake", "H", bl, {160, 230}, orange,
        [](BikeCamera* c, bool d) { c->BikeHandBrake(d); });
  pedal(root, "Btn_Nitro", "N", br, {-560, 230}, blue,
        [](BikeCamera* c, bool d) { c->BikeShift(d); });
  pedal(root, "Btn_Reset", "R", tl, {70, -70}, grey, [](BikeCamera* c, bool d) {
    // Acts on the press alone; without the test the release would reset the bike a second time.
    if (d) c->RestBike();
  });
}

void Hud(BikeCamera* camera, BikeControl*) {
  GameObject* root = GameObject::Create("BikeHud");
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1280.0f, 720.0f};
  canvas->sortingOrder = 5;
  // The root isn't made by node, so it needs its own RectTransform for the anchors of its children
  // to refer to.
  root->AddComponent<RectTransform>();
  const Vector2 corner{1.0f, 0.0f};
  GameObject* panel = node("Gauges", root, corner, {-24, 24}, {330, 190}, corner);
  image(panel, Sprite::RoundedRect(), Color(0.08f, 0.09f, 0.12f, 0.72f));

  const Vector2 mid{0.5f, 0.5f};
  GameObject* dial = node("Dial", panel, {0, 0.5f}, {95, 0}, {160, 160}, mid);
  image(dial, Sprite::Circle(), Color(0.16f, 0.17f, 0.22f, 1));
  GameObject* redZone = node("RedZone", dial, mid, {0, 0}, {150, 150}, mid);
  Image* red = image(redZone, Sprite::Circle(), Color(0.85f, 0.2f, 0.15f, 0.55f));
  red->type = Image::Type::Filled;
  red->fillMethod = Image::FillMethod::Radial360;
  red->fillOrigin = Image::Origin360Right;
  // 0.12 of a full circle, about 43 degrees, starting from the right.
  red->fillAmount = 0.12f;
  // Drawn over the red sector in the dial's colour, so only a ring 10 wide is left of it: (150 -
  // 130) / 2. The needle and hub must come later to lie on top.
  GameObject* face = node("Face", dial, mid, {0, 0}, {130, 130}, mid);
  image(face, Sprite::Circle(), Color(0.16f, 0.17f, 0.22f, 1));
  // The pivot at the bottom centre sits on the dial's middle, so turning the needle swings its tip
  // around the dial.
  GameObject* needle = node("Needle", dial, mid, {0, 0}, {6, 70}, {0.5f, 0.0f});
  camera->BikeUI.tachometerNeedle = image(needle, nullptr, Color(1.0f, 0.45f, 0.15f, 1));
  GameObject* hub = node("Hub", dial, mid, {0, 0}, {18, 18}, mid);
  image(hub, Sprite::Circle(), Color(0.9f, 0.9f, 0.92f, 1));
  GameObject* gear = node("Gear", dial, mid, {0, -42}, {60, 36}, mid);
  camera->BikeUI.GearText = label(gear, "N", 28, Color::white(), TextAnchor::MiddleCenter);

  GameObject* speed = node("Speed", panel, {1, 1}, {-18, -14}, {140, 70}, {1, 1});
  camera->BikeUI.speedText = label(speed, "0", 54, Color::white(), TextAnchor::UpperRight);
  GameObject* unit = node("Unit", panel, {1, 1}, {-20, -80}, {140, 24}, {1, 1});
  label(unit, "SPEED", 16, Color(0.7f, 0.74f, 0.8f, 1), TextAnchor::UpperRight);

  GameObject* barBack = node("NitroBack", panel, {1, 0}, {-18, 22}, {140, 18}, {1, 0});
  image(barBack, Sprite::RoundedRect(), Color(0.2f, 0.22f, 0.28f, 1));
  GameObject* bar = node("NitroBar", barBack, mid, {0, 0}, {136, 14}, mid);
  Image* fill = image(bar, Sprite::RoundedRect(), Color(0.3f, 0.7f, 1.0f, 1));
  // Has to follow image, which chose the sliced type for this sprite; only a filled image shortens
  // with its fillAmount.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  camera->BikeUI.barShiftGUI = fill;
  GameObject* nitro = node("NitroLabel", panel, {1, 0}, {-18, 44}, {140, 20}, {1, 0});
  label(nitro, "NITRO", 14, Color(0.7f, 0.74f, 0.8f, 1), TextAnchor::LowerRight);

  // The pedals hang on the root, not the panel, so they can use the corners of the whole screen.
  if (Application::platform == RuntimePlatform::Android) pedals(root);
}

}  // namespace rr::visuals
