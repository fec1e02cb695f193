#include "src/scenes/riding_scene.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/bike/apply_bike_info.h"
#include "src/bike/bike_camera.h"
#include "src/bike/bike_control.h"
#include "src/content/bike_catalog.h"
#include "src/content/level_data.h"
#include "src/editor/points_creator.h"
#include "src/game/check_point_handler.h"
#include "src/game/collision_handler.h"
#include "src/game/game_manager.h"
#include "src/game/ghost_rider.h"
#include "src/game/level_content.h"
#include "src/game/level_manager.h"
#include "src/game/sound_manager.h"
#include "src/scenes/ghost_look.h"
#include "src/scenes/hud_builder.h"
#include "src/scenes/riding_visuals.h"
#include "src/scenes/ring_glow.h"
#include "src/scenes/roadside.h"
#include "src/scenes/track_scene.h"
#include "src/scenes/track_visuals.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"

using namespace engine;

namespace rr {

namespace {

using riding::Palette;

bool InForest(int level) {
  return std::find(MyGamePrefs::_iForestLevels.begin(), MyGamePrefs::_iForestLevels.end(), level) !=
         MyGamePrefs::_iForestLevels.end();
}

Quaternion Heading(float yaw) {
  return Quaternion::Euler(0, yaw, 0);
}

GameObject* Piece(const char* name, const char* tag, Transform* parent, Vector3 at, float yaw) {
  GameObject* g = GameObject::Create(name, parent);
  g->tag = tag;
  g->transform()->SetPositionAndRotation(at, Heading(yaw));
  return g;
}

BoxCollider* Box(GameObject* g, Vector3 size, bool trigger, Vector3 centre = Vector3::zero()) {
  BoxCollider* c = g->AddComponent<BoxCollider>();
  c->setSize(size);
  c->setCenter(centre);
  c->setIsTrigger(trigger);
  return c;
}

// The riding line: the start, then the rings in order.
std::vector<Vector3> RouteOf(const LevelData& d) {
  std::vector<Vector3> route{d.startPosition};
  for (const LevelData::Ring& r : d.rings) route.push_back(r.position);
  return route;
}

// A level root as the scene holds it from the start: its checkpoint handler with the
// still empty ring group, and the bike's start.
GameObject* BuildLevelRoot(const LevelData& d, Transform*& start) {
  GameObject* root = GameObject::Create("Level_" + std::to_string(d.number));
  Transform* rt = root->transform();
  GameObject* rings = GameObject::Create("Checkpoints", rt);
  root->AddComponent<CheckPointHandler>()->mg_CheckpointObj = rings;
  start = Piece("BikeStart", Tags::kUntagged, rt, d.startPosition, d.startYaw)->transform();
  return root;
}

// What the root of a level being opened gets: rings in riding order, coins, hazards with
// their fail triggers, obstacles, boosters, water, ramps and props; the start stays last.
void BuildLevelContent(const LevelData& d, const Palette& p, GameObject& root) {
  Transform* rt = root.transform();
  Transform* rings = rt->Find("Checkpoints");
  for (size_t i = 0; i < d.rings.size(); ++i) {
    const LevelData::Ring& r = d.rings[i];
    GameObject* g =
        Piece(("Ring_" + std::to_string(i + 1)).c_str(), Tags::kRing, rings, r.position, r.yaw);
    Box(g, {r.size * 0.9f, r.size * 0.9f, 1.5f}, true);
    riding::RingLook(g, r.size, p);
    RingGlow* glow = g->AddComponent<RingGlow>();
    glow->normal = p.ring;
    glow->next = p.ringNext;
  }
  riding::Roadside(RouteOf(d), p, rt);

  GameObject* coins = GameObject::Create("Coins", rt);
  for (size_t i = 0; i < d.coins.size(); ++i) {
    GameObject* g = Piece("Coin", Tags::kCoin, coins->transform(), d.coins[i], 0);
    SphereCollider* s = g->AddComponent<SphereCollider>();
    s->setRadius(1.0f);
    s->setIsTrigger(true);
    riding::CoinLook(g);
    // Only the look spins: the coin and its trigger keep still, and a level's coins cost
    // nothing to turn where no frame is drawn.
    if (MeshRenderer* face = g->GetComponentInChildren<MeshRenderer>())
      face->spinDegreesPerSecond = 150.0f + 10.0f * static_cast<float>(i % 5);
  }
  GameObject* hazards = GameObject::Create("Hazards", rt);
  for (const LevelData::Box& h : d.hazards) {
    GameObject* g = Piece(h.kind == "fire" ? "FirePit" : "Spikes", "Hazard", hazards->transform(),
                          h.position, h.yaw);
    riding::HazardLook(g, h.size, h.kind);
    GameObject* t = Piece("LFTrigger", Tags::kFailTrigger, g->transform(), h.position, h.yaw);
    Box(t, {h.size.x, std::max(h.size.y, 1.5f), h.size.z}, true, {0, 0.75f, 0});
  }
  GameObject* obstacles = GameObject::Create("Obstacles", rt);
  for (const LevelData::Box& o : d.obstacles) {
    GameObject* g = Piece(o.kind.c_str(), o.tag.c_str(), obstacles->transform(), o.position, o.yaw);
    Box(g, o.size, o.trigger);
    riding::ObstacleLook(g, o.size, o.trigger ? "barrier" : o.kind, p);
  }
  GameObject* boosters = GameObject::Create("Boosters", rt);
  for (const LevelData::Pad& b : d.boosters) {
    GameObject* g = Piece("Booster", Tags::kBooster, boosters->transform(), b.position, b.yaw);
    Box(g, {3.0f, 1.5f, 4.0f}, true, {0, 0.75f, 0});
    riding::BoosterLook(g);
  }
  for (const LevelData::Box& w : d.water) {
    GameObject* g = Piece("Water", Tags::kWater, rt, w.position, w.yaw);
    Box(g, w.size, false);
    riding::WaterLook(g, w.size, p);
  }
  for (const LevelData::Box& r : d.ramps) {
    // The ramp's low edge sits on the ground at its position; it rises along its heading.
    float rad = r.pitch * Mathf::Deg2Rad;
    Vector3 fwd = Heading(r.yaw) * Vector3::forward();
    Vector3 centre = r.position + fwd * (std::cos(rad) * r.size.z * 0.5f) +
                     Vector3(0, std::sin(rad) * r.size.z * 0.5f - r.size.y * 0.5f, 0);
    GameObject* g = GameObject::Create("Ramp", rt);
    g->tag = Tags::kStreet;
    g->transform()->SetPositionAndRotation(centre, Quaternion::Euler(-r.pitch, r.yaw, 0));
    Box(g, r.size, false);
    riding::RampLook(g, r.size, p);
  }
  GameObject* props = GameObject::Create("Props", rt);
  for (const LevelData::Prop& pr : d.props) {
    GameObject* g =
        Piece(pr.kind.c_str(), Tags::kUntagged, props->transform(), pr.position, pr.yaw);
    g->transform()->setLocalScale({pr.scale, pr.scale, pr.scale});
    riding::PropLook(g, pr.kind, p);
    if (pr.kind == "tree" || pr.kind == "pine") Box(g, {0.6f, 3.0f, 0.6f}, false, {0, 1.5f, 0});
    if (pr.kind == "rock") Box(g, {1.6f, 1.4f, 1.6f}, false);
  }
  if (Transform* start = rt->Find("BikeStart")) start->SetAsLastSibling();
}

GameObject* BuildCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = Tags::kMainCamera;
  visuals::Camera(cam);
  riding::CameraEffects(cam);
  cam->AddComponent<BikeCamera>();
  return cam;
}

// The ten bikes of the garage, each with its settings and look; all asleep until the
// session picks one.
void BuildBikes(GameManager* gm, GameObject* camera, const GameObject* blast) {
  const BikeCatalog& cat = BikeCatalog::Get();
  int count = std::max<int>(1, static_cast<int>(cat.bikes.size()));
  for (int i = 0; i < count; ++i) {
    const BikeInfo* info =
        i < static_cast<int>(cat.bikes.size()) ? &cat.bikes[static_cast<size_t>(i)] : nullptr;
    visuals::BikePaint paint;
    paint.index = i;
    if (info) paint.body = info->body, paint.accent = info->accent;
    BikeControl* bc = BuildBike({0, 0.05f, 0}, 0, paint);
    GameObject* bike = bc->gameObject();
    bike->name = "Bike_" + std::to_string(i);
    if (info) {
      bike->name = info->name;
      ApplyBikeInfo(*info, bc);
    }
    bc->bikeSetting.hitGround.push_back(BikeControl::HitGround{Tags::kUntagged, false, {}, {}, {}});
    AddTriggerShell(*bc)->mg_BlastEffect = const_cast<GameObject*>(blast);
    bc->boosterEffect =
        camera->transform()->GetChild(1)->gameObject()->GetComponent<ParticleSystem>();
    // Level-complete view: from ahead and to the side, looking back at the rider.
    GameObject* lc = GameObject::Create("LCCam", bike->transform());
    lc->transform()->setLocalPosition({3.2f, 1.8f, 4.5f});
    lc->transform()->LookAt(bike->transform()->TransformPoint({0, 1.0f, 0}));
    Camera* c = lc->AddComponent<Camera>();
    c->depth = 1.0f;
    c->farClipPlane = 400.0f;
    lc->SetActive(false);
    bc->mg_LCCam = lc;
    // Every level is a route of rings, so the arrow to the next one rides along.
    if (bc->mg_NavigateArrow) bc->mg_NavigateArrow->SetActive(true);
    bike->SetActive(false);
    gm->mg_Bikes.emplace_back(bike);
  }
}

GameObject* BlastTemplate() {
  GameObject* t = GameObject::CreateTemplate("Blast");
  ParticleSystem* ps = t->AddComponent<ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 0.4f;
  ps->main.startColor = Color::Hex(0xff8a2a);
  ps->main.startLifetime = 0.8f;
  // Small and short-lived: the burst stays around the bike, clear of the chase camera.
  ps->main.startSpeed = 4.0f;
  ps->main.startSize = 0.35f;
  ps->main.maxParticles = 80;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 60}};
  ps->shape.shapeType = ParticleSystemShapeType::Sphere;
  ps->shape.radius = 0.5f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.start = Color::Hex(0xffd060);
  ps->colorOverLifetime.end = Color(0.2f, 0.2f, 0.2f, 0);
  return t;
}

void BuildEditor(const LevelData* d) {
  // Straight down from above the level's start, the whole route in view.
  Vector3 centre = d ? d->startPosition : Vector3::zero();
  if (d && !d->rings.empty()) {
    Vector3 sum = d->startPosition;
    for (const auto& r : d->rings) sum = sum + r.position;
    centre = sum / static_cast<float>(d->rings.size() + 1);
  }
  GameObject* cam = GameObject::Create("EditorCamera");
  cam->tag = Tags::kMainCamera;
  cam->transform()->SetPositionAndRotation({centre.x, 380.0f, centre.z},
                                           Quaternion::Euler(90, 0, 0));
  Camera* c = cam->AddComponent<Camera>();
  c->fieldOfView = 70.0f;
  c->farClipPlane = 800.0f;
  c->depth = 5.0f;
  GameObject* marker = GameObject::CreateTemplate("PathPoint");
  riding::MarkerLook(marker);
  GameObject* pc = GameObject::Create("PointsCreator");
  PointsCreator* p = pc->AddComponent<PointsCreator>();
  p->Cam = c;
  p->pathPoint = marker;
  p->levelFile = LevelFilePath(RidingSceneOptions::get().editLevel).string();
}

// The best ride's ghost in the look of the bike about to be ridden.
void BuildGhost(GhostRider* rider) {
  const BikeCatalog& cat = BikeCatalog::Get();
  visuals::BikePaint paint;
  paint.index = std::clamp(MyGamePrefs::SelectedBike(), 0, MyGamePrefs::kBikeCount - 1);
  if (paint.index < static_cast<int>(cat.bikes.size())) {
    paint.body = cat.bikes[static_cast<size_t>(paint.index)].body;
    paint.accent = cat.bikes[static_cast<size_t>(paint.index)].accent;
  }
  visuals::GhostParts ghost = visuals::Ghost(paint);
  rider->mg_Ghost = ghost.root;
  rider->mt_Look = ghost.look;
  rider->mt_Label = ghost.label;
  rider->Text_Gap = ghost.gap;
}

void BuildRiding(bool snow) {
  const Palette& p = snow ? Palette::Snow() : Palette::Forest();
  const RidingSceneOptions& opt = RidingSceneOptions::get();
  const int chosen = MyGamePrefs::SelectedLevel();
  std::string chosenError;
  std::optional<LevelData> chosenData;
  if (InForest(chosen) != snow) chosenData = LoadLevel(chosen, chosenError);
  if (!chosenError.empty() && !opt.editMode) {
    // Nothing else is built: the level manager alone sends the player back to the list.
    LevelManager* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    lm->mg_Levels.assign(MyGamePrefs::kLevelCount, nullptr);
    lm->levelErrors.assign(MyGamePrefs::kLevelCount, "");
    lm->levelErrors[static_cast<size_t>(chosen - 1)] = chosenError;
    return;
  }
  // Session first: its Start opens the level before the camera, the checkpoint handler
  // and the bike's trigger handler run theirs.
  GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  LevelManager* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();

  riding::Sky(p);
  GameObject* envi = GameObject::Create(snow ? "SnowValley" : "Forest");
  gm->_gEnvi = envi;

  gm->mi_LevelRewards.assign(MyGamePrefs::kLevelCount + 1, 0);
  lm->mg_Levels.assign(MyGamePrefs::kLevelCount, nullptr);
  lm->mi_LevelTimes.assign(MyGamePrefs::kLevelCount, 0);
  lm->levelErrors.assign(MyGamePrefs::kLevelCount, "");
  gm->mt_BikePos.assign(MyGamePrefs::kLevelCount, nullptr);
  // Only the level to be ridden is read and built in full; the others get their root
  // with its start, and their content when opened. Of the other scene's levels only the
  // time and reward are kept.
  std::optional<LevelData> edited;
  std::vector<Vector3> route;  // of the level to be ridden: the ground is finer along it
  for (int n = 1; n <= MyGamePrefs::kLevelCount; ++n) {
    const bool inScene = InForest(n) != snow;
    const bool full = inScene && (n == chosen || (opt.editMode && n == opt.editLevel));
    std::string err;
    std::optional<LevelData> d;
    if (inScene && n == chosen) {
      d = std::move(chosenData);
      err = chosenError;
    } else {
      d = full ? LoadLevel(n, err) : LoadLevelSummary(n, err);
    }
    if (!d) {
      Log::Error(err);
      // The editor opens a broken level still: it is how its rings get mended.
      if (inScene && !opt.editMode) lm->levelErrors[static_cast<size_t>(n - 1)] = err;
      continue;
    }
    gm->mi_LevelRewards[static_cast<size_t>(n)] = d->reward;
    lm->mi_LevelTimes[static_cast<size_t>(n - 1)] = d->time;
    if (!inScene) continue;
    Transform* start = nullptr;
    GameObject* root = BuildLevelRoot(*d, start);
    if (full) {
      BuildLevelContent(*d, p, *root);
      if (n == chosen) route = RouteOf(*d);
    } else {
      root->AddComponent<LevelContent>()->build = [n, palette = &p](GameObject& r) {
        std::string error;
        if (auto level = LoadLevel(n, error)) BuildLevelContent(*level, *palette, r);
        return error;
      };
    }
    root->SetActive(false);
    lm->mg_Levels[static_cast<size_t>(n - 1)] = root;
    gm->mt_BikePos[static_cast<size_t>(n - 1)] = start;
    if (opt.editMode && n == opt.editLevel) edited = std::move(d);
  }

  riding::Terrain(p, envi->transform(), route);
  riding::Scenery(p, envi->transform());
  riding::Range(p, envi->transform());

  GameObject* cam = BuildCamera();
  BuildBikes(gm, cam, BlastTemplate());
  if (!SoundManager::_instance) BuildSoundManager();
  HudRefs ui = BuildHud();
  if (auto* chase = cam->GetComponent<BikeCamera>()) chase->BikeUI = ui.bikeUI;
  BuildGhost(lm->gameObject()->AddComponent<GhostRider>());
  if (opt.editMode) {
    cam->tag = Tags::kUntagged;
    BuildEditor(edited ? &*edited : nullptr);
  }
}

// "F_Scene" holds only this: it opens the riding scene of the stored level.
class OpenStoredLevelScene : public Component {
 public:
  void Start() override {
    SceneManager::LoadScene(MyGamePrefs::SceneForLevel(MyGamePrefs::SelectedLevel()));
  }
};

}  // namespace

CollisionHandler* AddTriggerShell(BikeControl& bike) {
  GameObject* sense = bike.transform()->GetChild(2)->gameObject();
  Box(sense, {0.6f, 0.75f, 1.9f}, false, {0, 0.95f, 0});
  return sense->AddComponent<CollisionHandler>();
}

void RegisterRidingScenes() {
  SceneManager::Register(SceneNames::kForest, kForestBuildIndex, [] { BuildRiding(false); });
  SceneManager::Register(SceneNames::kSnow, kSnowBuildIndex, [] { BuildRiding(true); });
  SceneManager::Register(SceneNames::kStoredLevel, kFSceneBuildIndex, [] {
    GameObject::Create("OpenStoredLevel")->AddComponent<OpenStoredLevelScene>();
  });
}

void StartLevelEditor(int level) {
  RidingSceneOptions& opt = RidingSceneOptions::get();
  opt.editMode = true;
  opt.editLevel = std::clamp(level, 1, MyGamePrefs::kLevelCount);
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, opt.editLevel);
  if (!SceneManager::IsRegistered(SceneNames::kForest)) RegisterRidingScenes();
  SceneManager::LoadScene(MyGamePrefs::SceneForLevel(opt.editLevel));
}

}  // namespace rr
