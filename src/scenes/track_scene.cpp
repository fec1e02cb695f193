#include "src/scenes/track_scene.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "src/bike/apply_bike_info.h"
#include "src/bike/bike_animation.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/content/bike_catalog.h"
#include "src/scenes/track_visuals.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"

using namespace engine;

namespace rr {

namespace {

// Bike body: heavy enough that the one-step reset push (500000 N for 0.02 s) is a hop of
// about a metre and the air force about half a g; the drag lets full throttle settle
// near the display's forward limit.
constexpr float kBikeMass = 2000.0f;
constexpr float kBikeDrag = 0.05f;
// The wheels sit so that the centre of mass (at the origin's x and z) lies a fifth of
// the wheelbase ahead of the rear wheel: the driven wheel carries most of the weight.
constexpr float kWheelY = 0.4f;
constexpr float kFrontZ = 1.2f;
constexpr float kRearZ = -0.3f;
constexpr float kBodyZ = 0.45f;

GameObject* box(const char* name, const char* tag, Vector3 centre, Vector3 size, Quaternion rot,
                Color colour) {
  GameObject* g = GameObject::Create(name);
  g->tag = tag;
  g->transform()->SetPositionAndRotation(centre, rot);
  BoxCollider* c = g->AddComponent<BoxCollider>();
  c->setSize(size);
  visuals::Box(g, size, colour);
  return g;
}

void BuildGround() {
  const Color grass = Color::Hex(0x6a9a4b), asphalt = Color::Hex(0x4a4d52),
              dust = Color::Hex(0xc2a36b), water = Color::Hex(0x3c7fb8, 0.85f),
              ramp = Color::Hex(0x9c6b3f), bank = Color::Hex(0x7d7f86);
  // The strips lie flush with the ground, so the ground leaves their block out: the
  // wheel rays then never choose between two surfaces at one height.
  const float x0 = 5.0f, x1 = 27.0f, z0 = 0.0f, z1 = 40.0f, far = 300.0f, back = -100.0f,
              ahead = 900.0f;
  auto slab = [&](const char* name, const char* tag, float ax, float bx, float az, float bz,
                  Color c) {
    box(name, tag, {(ax + bx) * 0.5f, -0.5f, (az + bz) * 0.5f}, {bx - ax, 1.0f, bz - az},
        Quaternion::identity(), c);
  };
  slab("Ground", Tags::kStreet, -far, x0, back, ahead, grass);
  slab("Ground", Tags::kStreet, x1, far, back, ahead, grass);
  slab("Ground", Tags::kStreet, x0, x1, back, z0, grass);
  slab("Ground", Tags::kStreet, x0, x1, z1, ahead, grass);
  const float half = 3.0f;
  slab("Street", Tags::kStreet, TrackLayout::kStreetX - half, TrackLayout::kStreetX + half, z0, z1,
       asphalt);
  slab("Verge", Tags::kStreet, TrackLayout::kStreetX + half, TrackLayout::kDustX - half, z0, z1,
       grass);
  slab("DustRoad", Tags::kDust, TrackLayout::kDustX - half, TrackLayout::kDustX + half, z0, z1,
       dust);
  slab("Verge", Tags::kStreet, TrackLayout::kDustX + half, TrackLayout::kWaterX - half, z0, z1,
       grass);
  slab("WaterStrip", Tags::kWater, TrackLayout::kWaterX - half, TrackLayout::kWaterX + half, z0, z1,
       water);
  // A ramp rising 15 degrees to the far end, then a table to land on.
  const float rampLen = 12.0f, angle = 15.0f;
  float rise = std::sin(angle * Mathf::Deg2Rad) * rampLen;
  box("Ramp", Tags::kStreet, {TrackLayout::kRampX, rise * 0.5f - 0.25f, TrackLayout::kRampZ},
      {6, 0.5f, rampLen}, Quaternion::Euler(-angle, 0, 0), ramp);
  // Banked curve: a half circle of tilted slabs beyond the strips.
  const Vector3 centre{-70, 0, 60};
  const float radius = 30.0f;
  for (int i = 0; i <= 12; ++i) {
    float a = -90.0f + 15.0f * i;
    float r = a * Mathf::Deg2Rad;
    Vector3 p = centre + Vector3(std::sin(r) * radius, 0.6f, std::cos(r) * radius);
    box("BankedCurve", Tags::kStreet, p, {9, 0.4f, 8.5f}, Quaternion::Euler(0, a + 90.0f, -18.0f),
        bank);
  }
}

GameObject* dustTemplate() {
  GameObject* t = GameObject::CreateTemplate("WheelDust");
  visuals::Dust(t);
  return t;
}

}  // namespace

BikeControl* BuildBike(Vector3 position, float yaw, const visuals::BikePaint& paint) {
  const TrackSceneOptions& opt = TrackSceneOptions::get();
  GameObject* bike = GameObject::Create("Bike");
  bike->tag = Tags::kPlayer;
  bike->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
  Transform* bt = bike->transform();

  Rigidbody* rb = bike->AddComponent<Rigidbody>();
  rb->setMass(kBikeMass);
  rb->setDrag(kBikeDrag);
  rb->setAngularDrag(10.0f);
  BoxCollider* body = bike->AddComponent<BoxCollider>();
  body->setCenter({0, 0.95f, kBodyZ});
  body->setSize({0.45f, 0.5f, 1.7f});

  // child 0: the visual body with handlebar, lights and rider
  GameObject* mainBody = GameObject::Create("MainBody", bt);
  mainBody->transform()->setLocalPosition({0, 0, kBodyZ});
  GameObject* steerObj = GameObject::Create("Handlebar", mainBody->transform());
  steerObj->transform()->setLocalPosition({0, 1.05f, 0.62f});
  GameObject* rider = GameObject::Create("Rider", mainBody->transform());
  GameObject* torso = GameObject::Create("Torso", rider->transform());
  // The model seats the rider on this bike's seat, with the animator that keeps the
  // hands on the bars.
  visuals::BikeModelPoints model = visuals::BikeBody(mainBody, steerObj, rider, torso, paint);

  // child 1: suspension arms carrying the wheels
  GameObject* susp = GameObject::Create("Suspension", bt);
  auto wheel = [&](const char* axleName, const char* wheelName, float z) {
    GameObject* axle = GameObject::Create(axleName, susp->transform());
    axle->transform()->setLocalPosition({0, kWheelY, z});
    GameObject* w = GameObject::Create(wheelName, axle->transform());
    SphereCollider* sc = w->AddComponent<SphereCollider>();
    sc->setRadius(0.3f);
    sc->setEnabled(false);
    visuals::Wheel(w, 0.3f, paint, z > 0.0f);
    return std::pair{axle, w};
  };
  auto [axleF, wheelF] = wheel("AxleFront", "WheelFront", kFrontZ);
  auto [axleB, wheelB] = wheel("AxleBack", "WheelBack", kRearZ);
  visuals::ForkSliders(axleF, paint);

  // child 2: where level play puts the bike's trigger handler
  GameObject::Create("CollisionHandler", bt);

  // child 3: viewpoints for the camera's C key
  GameObject* views = GameObject::Create("CameraViews", bt);
  std::vector<Ref<Transform>> viewList;
  const Vector3 viewPos[] = {{0, 1.5f, -0.4f}, {2.5f, 1.2f, 0.5f}, {0, 2.0f, 6.0f}};
  const float viewYaw[] = {0, -100, 180};
  for (int i = 0; i < 3; ++i) {
    GameObject* v = GameObject::Create("View" + std::to_string(i + 1), views->transform());
    v->transform()->setLocalPosition(viewPos[i]);
    v->transform()->setLocalRotation(Quaternion::Euler(8, viewYaw[i], 0));
    viewList.push_back(v->transform());
  }

  // child 4: exhaust, at the first pipe's end
  GameObject* exhaust = GameObject::Create("Exhaust", bt);
  exhaust->transform()->setLocalPosition(model.exhaust[0] + Vector3(0, 0, kBodyZ));

  // child 5: the arrow to the next checkpoint, shown by level play when it has a route
  GameObject* arrow = GameObject::Create("NavigateArrow", bt);
  arrow->transform()->setLocalPosition({0, 2.65f, kBodyZ});
  Transform* arrowFace = visuals::Arrow(arrow);
  arrow->SetActive(false);

  BikeControl* bc = bike->AddComponent<BikeControl>();
  bc->mg_NavigateArrow = arrow;
  bc->mg_ArrowFace = arrowFace;
  bc->bikeWheels.wheels.wheelFront = wheelF->transform();
  bc->bikeWheels.wheels.wheelBack = wheelB->transform();
  bc->bikeWheels.wheels.AxleFront = axleF->transform();
  bc->bikeWheels.wheels.AxleBack = axleB->transform();
  BikeControl::BikeSetting& s = bc->bikeSetting;
  s.MainBody = mainBody->transform();
  s.bikeSteer = steerObj->transform();
  s.bikerMan = rider->transform();
  s.cameraSwitchView = viewList;
  s.automaticGear = opt.automaticGear;
  s.hitGround = {BikeControl::HitGround{Tags::kStreet, false, {}, {}, {}},
                 BikeControl::HitGround{Tags::kDust, true, {}, {}, {}},
                 BikeControl::HitGround{Tags::kWater, false, {}, {}, {}}};
  if (opt.dust) bc->bikeParticles.brakeParticlePrefab = dustTemplate();
  visuals::BikeEffects(bc, mainBody, exhaust);
  // A second pipe's end gets the second nitro flame; a single pipe carries both.
  exhaust->transform()->GetChild(1)->setLocalPosition(
      model.exhausts > 1 ? model.exhaust[1] - model.exhaust[0] : Vector3::zero());

  BikeAnimation* ba = bike->AddComponent<BikeAnimation>();
  ba->myBike = bt;
  ba->player = rider->transform();
  ba->IKPoints = {model.grips[0], model.grips[1], model.pegs[0], model.pegs[1]};
  ba->ikActive = true;
  return bc;
}

namespace {
void BuildTrackScene() {
  const TrackSceneOptions& opt = TrackSceneOptions::get();
  BuildGround();
  visuals::Environment();
  const BikeCatalog& catalog = BikeCatalog::Get();
  int chosen = opt.bike.value_or(MyGamePrefs::SelectedBike());
  const BikeInfo* info =
      !opt.plainBike && chosen >= 0 && chosen < static_cast<int>(catalog.bikes.size())
          ? &catalog.bikes[static_cast<size_t>(chosen)]
          : nullptr;
  visuals::BikePaint paint;
  if (info) paint = {chosen, info->body, info->accent};
  BikeControl* bike = BuildBike(opt.start, opt.startYaw, paint);
  if (info) ApplyBikeInfo(*info, bike);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = Tags::kMainCamera;
  visuals::Camera(cam);
  BikeCamera* bc = cam->AddComponent<BikeCamera>();
  bc->target = bike->transform();
  visuals::Hud(bc, bike);
}
}  // namespace

void RegisterTrackScene() {
  SceneManager::Register("track", 6, BuildTrackScene);
}

}  // namespace rr
