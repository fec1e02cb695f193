/*
 * Places objects, lights and cameras in a scene, runs a frame and inspects the draw list that
 * comes back. Each camera that draws has a pass holding opaque and transparent batches, and a
 * batch names a range in the list's shared instance array, where matrices and colours are found.
 * The tests therefore count instances to learn what was drawn, and batches only where grouping
 * itself is the subject. Settings and components are changed before frame() is called, as the list
 * reflects the scene at that moment.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Gives each test a camera looking along +z from the origin, plus one box mesh and one grey
// material. Things placed without arguments share both, so they can fall into the same batch.
class RendererTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    GameObject* cam = GameObject::Create("Cam");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    // Lies between the objects meant to be in range and the one at z = 600 that must be cut off.
    camera->farClipPlane = 500;
    box = Mesh::Box({1, 1, 1});
    grey = Material::Create(Color::gray());
  }
  // A null material or mesh falls back to the shared one. The renderer is returned so that a test
  // can adjust it before the next frame.
  MeshRenderer* place(Vector3 pos, std::shared_ptr<Material> mat = nullptr,
                      std::shared_ptr<Mesh> mesh = nullptr) {
    GameObject* go = GameObject::Create("Thing");
    go->transform()->setPosition(pos);
    return go->AddComponent<MeshRenderer>(mesh ? mesh : box, mat ? mat : grey);
  }
  // Adds up instances because one batch may stand for many objects; the number of batches says
  // nothing about how many are drawn.
  static int instances(const std::vector<MeshBatch>& batches) {
    int n = 0;
    for (const MeshBatch& b : batches) n += static_cast<int>(b.instanceCount);
    return n;
  }
  Camera* camera = nullptr;
  std::shared_ptr<Mesh> box;
  std::shared_ptr<Material> grey;
};

}  // namespace

TEST_F(RendererTest, CullsWhatTheCameraCannotSee) {
  place({0, 0, 10});    // ahead
  place({0, 0, -10});   // behind
  // At 200 to the side and 10 ahead it sits about 87 degrees off the view axis.
  place({200, 0, 10});  // far off to the side
  place({0, 0, 600});   // beyond the far plane
  place({0, 0, 20})->setEnabled(false);
  MeshRenderer* hidden = place({0, 0, 30});
  hidden->transform()->setLocalScale({0, 0, 0});  // zero scale: nothing to draw, no NaN
  const DrawList& l = frame();
  // Asserted rather than expected, as the next line indexes the first pass.
  ASSERT_EQ(l.passes.size(), 1u);
  EXPECT_EQ(instances(l.passes[0].opaque), 1);
  EXPECT_EQ(l.stats.renderersVisible, 1);

  // The box at z = 10 begins at 9.5, well past the fog's end at 5, so it would show nothing but
  // fog colour and is dropped like the rest.
  RenderSettings::fog = true;
  RenderSettings::fogStartDistance = 1;
  RenderSettings::fogEndDistance = 5;  // the object ahead is lost in the fog
  EXPECT_EQ(instances(frame().passes[0].opaque), 0);
}

TEST_F(RendererTest, SmallPropsStopAtTheirOwnDrawDistance) {
  place({0, 0, 40})->maxDrawDistance = 30;  // beyond its reach
  place({0, 0, 20})->maxDrawDistance = 30;  // within it
  place({0, 0, 100});                       // no limit of its own
  EXPECT_EQ(instances(frame().passes[0].opaque), 2);
}

// A near and a far version with the same switching distance: exactly one of each pair
// is drawn, the near one this side of it.
TEST_F(RendererTest, NearAndFarVersionsTakeOverAtOneDistance) {
  auto far = Mesh::Sphere(0.5f);
  float x = -1.5f;
  // The sideways offsets hardly change the distances: 29 ahead and 0.5 aside is 29.004, and 31
  // ahead is 31.004. The switch at 29.5 thus falls between the second and third pair, giving two
  // near and two far versions.
  for (float z : {20.0f, 29.0f, 31.0f, 60.0f}) {
    place({x, 0, z})->maxDrawDistance = 29.5f;
    place({x, 0, z}, grey, far)->minDrawDistance = 29.5f;
    x += 1.0f;
  }
  int nearOnes = 0, farOnes = 0;
  for (const MeshBatch& b : frame().passes[0].opaque)
    (b.mesh == far ? farOnes : nearOnes) += static_cast<int>(b.instanceCount);
  EXPECT_EQ(nearOnes, 2);
  EXPECT_EQ(farOnes, 2);
}

// A spinning look turns what is drawn about the world's up axis through the object's
// origin, with game time since the level loaded; the object itself keeps its pose.
TEST_F(RendererTest, ASpinningLookTurnsOnlyWhatIsDrawn) {
  MeshRenderer* coin = place({3, 0, 10});
  // Tilted on purpose: with an upright object, a spin about its own axis and one about the world's
  // would look the same.
  coin->transform()->setRotation(Quaternion::Euler(90, 0, 0));
  coin->spinDegreesPerSecond = 90;
  // 59 frames here and one more below make 60, which at 90 degrees per second is a quarter turn.
  for (int i = 0; i < 59; ++i) frame();
  const DrawList& l = frame();  // a second of game time
  ASSERT_EQ(l.instances.size(), 1u);
  Matrix4x4 drawn;
  std::copy(l.instances[0].model, l.instances[0].model + 16, drawn.m);
  // The spin stands on the left, so it is applied after the tilt and about the world's axis. The
  // other order would turn the coin about its own tilted axis.
  Matrix4x4 want = Matrix4x4::TRS(
      {3, 0, 10}, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0), {1, 1, 1});
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(drawn.m[k], want.m[k], 1e-3f) << k;
  EXPECT_LT(Quaternion::Angle(coin->transform()->rotation(), Quaternion::Euler(90, 0, 0)), 1e-3f);
}

TEST_F(RendererTest, BatchesSameMeshAndTextureKindWithColoursPerInstance) {
  auto red = Material::Create(Color::red());
  auto other = Mesh::Sphere(1);
  for (int i = 0; i < 5; ++i) place({float(i), 0, 10});
  for (int i = 0; i < 3; ++i) place({float(i), 2, 10}, red);
  place({0, -2, 10}, grey, other);
  const DrawList& l = frame();
  const CameraPass& p = l.passes[0];
  // Colour lives in the instance data, so the red boxes join the grey ones.
  ASSERT_EQ(p.opaque.size(), 2u);
  EXPECT_EQ(instances(p.opaque), 9);
  int reds = 0;
  // The comparison adds 1 or 0. Grey has equal channels, so full red with no green picks out the
  // red boxes alone.
  for (const InstanceData& d : l.instances) reds += d.color[0] == 1.0f && d.color[1] == 0.0f;
  EXPECT_EQ(reds, 3);
  // Triangles are counted per instance, not per batch: five grey and three red boxes make 8, plus
  // the sphere.
  EXPECT_EQ(l.stats.triangles, 8 * box->triangleCount() + other->triangleCount());
}

TEST_F(RendererTest, TransparentThingsDrawBackToFrontAfterOpaqueOnes) {
  // An alpha of 0.5 is what sends these to the transparent list; no blend mode is set by hand.
  auto glass = Material::Create(Color(1, 1, 1, 0.5f));
  // Placed at 5, 40, 20 so that neither creation order nor its reverse is the expected 40, 20, 5.
  place({0, 0, 5}, glass);
  place({0, 0, 40}, glass);
  place({0, 0, 20}, glass);
  place({0, 0, 10});
  const DrawList& l = frame();
  const CameraPass& p = l.passes[0];
  EXPECT_EQ(instances(p.opaque), 1);
  ASSERT_EQ(instances(p.transparent), 3);
  float last = 1e9f;
  for (const MeshBatch& b : p.transparent) {
    EXPECT_EQ(b.blend, BlendMode::Transparent);
    for (uint32_t i = 0; i < b.instanceCount; ++i) {
      // Element 14 of the matrix is the z translation. The depth must fall strictly across batch
      // borders too, so the order holds however the instances are grouped.
      float z = l.instances[b.firstInstance + i].model[14];
      EXPECT_LT(z, last);
      last = z;
    }
  }
}

TEST_F(RendererTest, MaterialInstancesAreTheRenderersOwn) {
  MeshRenderer* a = place({0, 0, 10});
  MeshRenderer* b = place({1, 0, 10});
  // The first call to material() replaces the shared material with a copy for this renderer, so
  // painting it blue leaves grey and the second box alone.
  a->material()->color = Color::blue();
  EXPECT_EQ(grey->color, Color::gray());
  EXPECT_EQ(b->sharedMaterial, grey);
  EXPECT_NE(a->sharedMaterial, grey);
  EXPECT_EQ(a->material(), a->material());  // made once
  a->material()->mainTextureOffset = {0.25f, 0};
  const DrawList& l = frame();
  bool sawBlue = false;
  // The instance is found by its blue colour, as its place in the array is not fixed; the offset's
  // x is expected in uvTransform[2].
  for (const InstanceData& d : l.instances)
    if (d.color[2] == 1.0f && d.color[0] == 0.0f) sawBlue = d.uvTransform[2] == 0.25f;
  EXPECT_TRUE(sawBlue);
  // A copy shares what its original draws with until it asks for its own.
  GameObject* copy = Instantiate(a->gameObject());
  MeshRenderer* c = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(c->sharedMaterial, a->sharedMaterial);
  // The copy splits off at this call, so its green must not reach the original.
  c->material()->color = Color::green();
  EXPECT_EQ(a->sharedMaterial->color, Color::blue());
}

TEST_F(RendererTest, LightsSunAndTheStrongestNearbyPointLights) {
  GameObject* sun = GameObject::Create("Sun");
  // Turning forward, +z, by 90 degrees about x points it straight down, hence the -1 expected for
  // y.
  sun->transform()->setRotation(Quaternion::Euler(90, 0, 0));
  Light* s = sun->AddComponent<Light>();
  s->type = LightType::Directional;
  s->intensity = 0.5f;
  for (int i = 0; i < 12; ++i) {
    GameObject* go = GameObject::Create("Lamp");
    go->transform()->setPosition({float(i), 0, 10});
    Light* l = go->AddComponent<Light>();
    // The dark lamp stands at x = 0, right at the box, so choosing by distance alone would take
    // it. The other eleven are lit and fill the list up to its limit.
    l->intensity = i == 0 ? 0.0f : 1.0f;  // a brake light that is off
  }
  place({0, 0, 10});
  const CameraPass& p = frame().passes[0];
  EXPECT_NEAR(p.sunDirection.y, -1, 1e-4f);
  EXPECT_NEAR(p.sunColor.r, 0.5f, 1e-5f);
  ASSERT_EQ(p.lights.size(), static_cast<size_t>(CameraPass::kMaxLights));
  // The lamps stand at whole x positions, so anything above 0.5 excludes just the dark one.
  for (const LightData& d : p.lights) EXPECT_GT(d.position.x, 0.5f);
}

TEST_F(RendererTest, SettingsGoBackToDefaultsWhenTheSceneChanges) {
  SceneManager::Register("a", 1, [] {});
  RenderSettings::fog = true;
  RenderSettings::ambientLight = Color::red();
  SceneManager::LoadScene("a");
  // The settings are read only after a frame has run, which gives the requested scene change its
  // chance to happen.
  frame();
  EXPECT_FALSE(RenderSettings::fog);
  EXPECT_NE(RenderSettings::ambientLight, Color::red());
}

TEST_F(RendererTest, CamerasDrawInDepthOrderAndHonourTheirLayers) {
  GameObject* top = GameObject::Create("Overlay cam");
  Camera* overlay = top->AddComponent<Camera>();
  overlay->depth = 5;
  overlay->clearFlags = CameraClearFlags::Depth;
  // Sees layer 8 and nothing else, while the main camera sees both boxes: two instances in the
  // first pass, one in the second.
  overlay->cullingMask = 1 << 8;
  camera->depth = -1;
  place({0, 0, 10});
  place({0, 0, 12})->gameObject()->layer = 8;
  const DrawList& l = frame();
  ASSERT_EQ(l.passes.size(), 2u);
  EXPECT_EQ(l.passes[0].clearFlags, CameraClearFlags::Skybox);
  EXPECT_EQ(instances(l.passes[0].opaque), 2);
  EXPECT_EQ(instances(l.passes[1].opaque), 1);
}

// A camera whose every pixel a later one paints over is not drawn at all; one that
// still shows somewhere is.
TEST_F(RendererTest, ACameraWhollyPaintedOverByALaterOneIsLeftOut) {
  struct Case {
    const char* name;
    CameraClearFlags clear;
    // Left, bottom, width and height as fractions of the screen, so {0.5, 0, 0.5, 1} leaves the
    // left half to the earlier camera.
    Rect rect;
    bool overUi;
    size_t passes;
  };
  const Case cases[] = {
      {"sky over the whole screen", CameraClearFlags::Skybox, {0, 0, 1, 1}, false, 1},
      {"colour over the whole screen", CameraClearFlags::SolidColor, {0, 0, 1, 1}, false, 1},
      {"depth only", CameraClearFlags::Depth, {0, 0, 1, 1}, false, 2},
      {"nothing cleared", CameraClearFlags::Nothing, {0, 0, 1, 1}, false, 2},
      {"the right half", CameraClearFlags::Skybox, {0.5f, 0, 0.5f, 1}, false, 2},
      {"drawn over the UI", CameraClearFlags::Skybox, {0, 0, 1, 1}, true, 2},
  };
  place({0, 0, 10});
  GameObject* top = GameObject::Create("Later cam");
  Camera* later = top->AddComponent<Camera>();
  later->depth = 5;
  // With no layers to draw, the later camera can hide the earlier one only by what it clears.
  later->cullingMask = 0;
  for (const Case& c : cases) {
    // The same two cameras serve every row, so all three properties are set each time and nothing
    // carries over from the row before.
    later->clearFlags = c.clear;
    later->rect = c.rect;
    later->drawOverUi = c.overUi;
    const DrawList& l = frame();
    ASSERT_EQ(l.passes.size(), c.passes) << c.name;
    // The last pass must be the later camera's, which shows that where a single pass remains it is
    // the earlier camera that was left out.
    EXPECT_EQ(l.passes.back().clearFlags, c.clear) << c.name;
    if (c.passes == 2) {
      EXPECT_EQ(instances(l.passes[0].opaque), 1) << c.name;
    }
  }
}
