/*
 * Drives the garage scene the way a player would, pressing buttons by name and letting time pass,
 * then compares the manager's public state with the stored preferences and the bike catalog. A
 * test opens the scene with openGarage, walks along the row with stepTo and reads the outcome
 * through garage(). An unlock string, chosen bike or level that the scene should find on opening
 * goes into PlayerPrefs before it loads. The later tests follow a stored level from the garage
 * into the ride and check the showroom camera on differently shaped screens.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/analytics_app.h"
#include "engine/services/analytics_service.h"
#include "engine/ui/image.h"
#include "menus_fixture.h"
#include "src/bike/rider_animator.h"
#include "src/content/bike_catalog.h"
#include "src/content/level_data.h"
#include "src/game/check_point_handler.h"
#include "src/game/game_manager.h"
#include "src/game/level_manager.h"
#include "src/menus/upgrade_manager.h"
#include "src/scenes/riding_scene.h"
#include "src/services/firebase_controller.h"

using engine::PlayerPrefs;
using rr::LoadingManager;
using rr::MyGamePrefs;
using rr::UpgradeManager;

namespace {

class GarageTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    registerGameScenes();
  }
  // Looked up again on each call, since a test may open the scene several times and a kept pointer
  // would belong to an earlier visit.
  static UpgradeManager* garage() { return UpgradeManager::_instance; }
  // A failed ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well.
  void openGarage() {
    open("Upgrade");
    ASSERT_TRUE(garage());
    ASSERT_EQ(garage()->bikeCount(), 10);
  }
  // A null object counts as hidden. activeSelf reads the object's own flag, so a button still
  // counts as shown while its page is moved out of the way.
  static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  static int price(int bike) { return rr::BikeCatalog::Get().bikes[bike].price; }
  // Steps to a bike the way a player does: each step sends the page out and back in,
  // so the arrows can be pressed again once it has returned.
  void stepTo(int bike) {
    // Lets the page's entrance, or a step already under way, finish before the first arrow is
    // looked for.
    seconds(0.8f);
    // Ten bikes need at most nine steps; the cap of 20 ends the loop if the index stops moving,
    // and the check below then reports it.
    for (int step = 0; step < 20 && garage()->_iBikeIndex != bike; ++step) {
      press(garage()->_iBikeIndex < bike ? "Btn_NextBike" : "Btn_PrevBike");
      // A fatal failure inside a helper does not end its caller, so without this the loop would go
      // on pressing.
      if (HasFatalFailure()) return;
      seconds(0.8f);
    }
    EXPECT_EQ(garage()->_iBikeIndex, bike);
  }
};

TEST_F(GarageTest, FirstVisitShowsTheFirstBikeReadyToRide) {
  ASSERT_NO_FATAL_FAILURE(openGarage());
  // One character per bike, bike 0 leftmost: '1' is owned, '0' is locked.
  EXPECT_EQ(PlayerPrefs::GetString(MyGamePrefs::UnlockedBikes, ""), "1000000000");
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Bike, -1), 0);
  EXPECT_EQ(garage()->_iBikeIndex, 0);
  EXPECT_TRUE(shown(garage()->mg_BtnPlay));
  EXPECT_FALSE(shown(garage()->mg_BtnBuy));
  EXPECT_TRUE(shown(garage()->mg_BtnNext));
  EXPECT_FALSE(shown(garage()->mg_BtnPrev));
  EXPECT_FALSE(shown(garage()->mg_BtnFB));
  EXPECT_EQ(textOf(garage()->Text_BikeName), rr::BikeCatalog::Get().bikes[0].name);
  EXPECT_FLOAT_EQ(garage()->im_SpeedBar->fillAmount, rr::BikeCatalog::Get().bikes[0].speedBar);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(shown(garage()->mg_Bikes[i]), i == 0) << i;
  EXPECT_NEAR(garage()->mg_Bikes[0]->transform()->localScale().x, 1.8f, 1e-4f);
  EXPECT_NE(findButton("Btn_Play"), nullptr);
}

TEST_F(GarageTest, OpensOnTheBikeLastChosenForPlay) {
  // Bikes 0 and 3 are owned, so the chosen bike 3 is one the player may ride.
  PlayerPrefs::SetString(MyGamePrefs::UnlockedBikes, "1001000000");
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, 3);
  ASSERT_NO_FATAL_FAILURE(openGarage());
  EXPECT_EQ(garage()->_iBikeIndex, 3);
  EXPECT_TRUE(shown(garage()->mg_BtnPrev));
  stepTo(6);  // look around, then leave without riding
  press("Btn_Home");
  // Page 1 is the main menu, which F_Menu reads from this number when it opens.
  EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, 1);
  EXPECT_EQ(LoadingManager::SceneName, "F_Menu");
  ASSERT_NO_FATAL_FAILURE(openGarage());
  // Looking at bike 6 did not touch the stored choice; had stepping saved the index, the garage
  // would open on 6.
  EXPECT_EQ(garage()->_iBikeIndex, 3);
}

TEST_F(GarageTest, StepReplaysTheModelScaleAndFillsDetailsAfterAFifthOfASecond) {
  ASSERT_NO_FATAL_FAILURE(openGarage());
  std::string first = textOf(garage()->Text_BikeName);
  press("Btn_NextBike");
  EXPECT_EQ(garage()->_iBikeIndex, 1);
  EXPECT_FALSE(shown(garage()->mg_Bikes[0]));
  EXPECT_TRUE(shown(garage()->mg_Bikes[1]));
  // Read straight after the press, while the model is still growing back to its full scale of 1.8.
  EXPECT_LT(garage()->mg_Bikes[1]->transform()->localScale().x, 1.8f);
  EXPECT_EQ(textOf(garage()->Text_BikeName), first) << "details wait for the model";
  // 0.3 s is past the 0.2 s delay of the details, so scale and texts must both be final.
  seconds(0.3f);
  EXPECT_NEAR(garage()->mg_Bikes[1]->transform()->localScale().x, 1.8f, 1e-4f);
  EXPECT_EQ(textOf(garage()->Text_BikeName), rr::BikeCatalog::Get().bikes[1].name);
  EXPECT_TRUE(shown(garage()->mg_BtnBuy));
  EXPECT_FALSE(shown(garage()->mg_BtnPlay));
  EXPECT_EQ(textOf(garage()->Text_BikeCost), std::to_string(price(1)));
  stepTo(9);
  EXPECT_FALSE(shown(garage()->mg_BtnNext));
  EXPECT_TRUE(shown(garage()->mg_BtnPrev));
  EXPECT_EQ(findButton("Btn_NextBike"), nullptr) << "at the end of the row there is no next";
  EXPECT_EQ(garage()->_iBikeIndex, 9);
}

// Stepping through the garage shows ten different bikes, in shape and in paint, each
// with the rider seated on it: hands on the grips and boots on the pegs.
TEST_F(GarageTest, EveryBikeHasAModelOfItsOwnWithTheRiderOnIt) {
  using engine::Color;
  using engine::Transform;
  using engine::Vector3;
  ASSERT_NO_FATAL_FAILURE(openGarage());
  struct Model {
    std::vector<Vector3> shape;  // in the model's own space, whatever the turntable's angle
    std::set<std::tuple<float, float, float>> paint;
  };
  // One entry per bike, filled in row order, so an index here is also the bike's number in the
  // failure messages below.
  std::vector<Model> models;
  for (int b = 0; b < 10; ++b) {
    SCOPED_TRACE("bike " + std::to_string(b));
    stepTo(b);
    Transform* model = garage()->mg_Bikes[b]->transform();
    ASSERT_TRUE(model->gameObject()->activeInHierarchy());
    Model m;
    for (engine::MeshRenderer* r :
         model->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      // Each vertex goes to world space through its renderer and back through the model's root,
      // which cancels the turntable's turn and the model's scale and leaves only the shape.
      for (Vector3 v : r->mesh->vertices())
        m.shape.push_back(model->InverseTransformPoint(r->transform()->TransformPoint(v)));
      // A set drops repeated colours, so two bikes differ in paint only if their palettes differ,
      // not because a colour covers more vertices.
      for (Color c : r->mesh->colors()) m.paint.insert({c.r, c.g, c.b});
    }
    models.push_back(std::move(m));

    Transform* rider = model->Find("MainBody/Rider");
    ASSERT_TRUE(rider);
    auto* anim = rider->gameObject()->GetComponent<rr::RiderAnimator>();
    ASSERT_TRUE(anim);
    // foreArmLength is in the model's own units while positions are in world space, so the length
    // and the tolerance are both multiplied by the model's scale, 1.8 once a step has settled.
    const float scale = model->localScale().x;
    for (const rr::RiderAnimator::Arm& arm : anim->arms) {
      ASSERT_TRUE(arm.fore && arm.grip);
      // The hand is the far end of the forearm: its origin moved along its forward axis by the
      // scaled length.
      Vector3 hand = arm.fore->position() + arm.fore->forward() * (anim->foreArmLength * scale);
      EXPECT_LT(Vector3::Distance(hand, arm.grip->position()), 0.02f * scale)
          << arm.grip->gameObject()->name;
    }
    // The lowest points of the legs on each side are the soles, on the peg.
    Transform* legs = rider->Find("Legs");
    ASSERT_TRUE(legs);
    for (const char* pegName : {"PegR", "PegL"}) {
      Transform* peg = model->Find(std::string("MainBody/") + pegName);
      ASSERT_TRUE(peg);
      Vector3 p = peg->localPosition();
      // Starts far above any vertex, so the first one on the peg's side replaces it. If none lies
      // on that side, the height stays at 1e9 and the check below fails.
      Vector3 sole{0, 1e9f, 0};
      for (Vector3 v : legs->gameObject()->GetComponent<engine::MeshRenderer>()->mesh->vertices()) {
        Vector3 at = peg->parent()->InverseTransformPoint(legs->TransformPoint(v));
        // Vertices are compared in the space of the peg's parent, where the sign of x tells the
        // sides apart; only those on the peg's side compete for the lowest point.
        if ((at.x > 0) == (p.x > 0) && at.y < sole.y) sole = at;
      }
      EXPECT_NEAR(sole.y, p.y, 0.05f) << pegName;
      EXPECT_NEAR(sole.z, p.z, 0.18f) << pegName;
      EXPECT_NEAR(sole.x, p.x, 0.1f) << pegName;
    }
  }
  // Compares each pair once: ten bikes give 45 pairs.
  for (size_t i = 0; i < models.size(); ++i)
    for (size_t j = i + 1; j < models.size(); ++j) {
      EXPECT_NE(models[i].shape, models[j].shape) << "bikes " << i << " and " << j;
      EXPECT_NE(models[i].paint, models[j].paint) << "bikes " << i << " and " << j;
    }
}

TEST_F(GarageTest, BuyingTakesExactlyThePriceOrNothing) {
  ASSERT_NO_FATAL_FAILURE(openGarage());
  stepTo(2);
  // One coin short, the closest case that must still be refused: coins, lock and buy button stay
  // as they were.
  setCoins(price(2) - 1);
  garage()->Update_CashText();
  press("Btn_Buy");
  EXPECT_EQ(coins(), price(2) - 1);
  EXPECT_FALSE(MyGamePrefs::IsBikeUnlocked(2));
  EXPECT_TRUE(shown(garage()->mg_BtnBuy));

  // Exactly the price has to be enough and leaves 0, which catches a comparison that asks for more
  // than the price.
  setCoins(price(2));
  press("Btn_Buy");
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(PlayerPrefs::GetString(MyGamePrefs::UnlockedBikes, ""), "1010000000");
  EXPECT_TRUE(shown(garage()->mg_BtnPlay)) << "details refresh at once";
  EXPECT_FALSE(shown(garage()->mg_BtnBuy));
  EXPECT_EQ(textOf(garage()->Text_TotalCash.front()), "0");
}

TEST_F(GarageTest, PlayRidesTheLevelInItsScene) {
  struct Case {
    int level;
    const char* scene;
  } cases[] = {{20, "Forest"}, {4, "Snow"}, {1, "Forest"}, {12, "Snow"}, {13, "Forest"}};
  // SceneName is set by the press itself, so each case can be checked without waiting for the
  // load; the next case simply opens the garage again.
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, c.level);
    ASSERT_NO_FATAL_FAILURE(openGarage());
    press("Btn_Play");
    EXPECT_EQ(activeScene(), LoadingManager::kLoadingScene);
    EXPECT_EQ(LoadingManager::SceneName, c.scene);
  }
  // Only the last case, level 13, is left to run through the loading scene into the ride.
  seconds(3.0f);
  EXPECT_EQ(activeScene(), "Forest");
}

TEST_F(GarageTest, PlayDuringTheStepNeverSendsABikeNotOwned) {
  PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, 0);
  ASSERT_NO_FATAL_FAILURE(openGarage());
  press("Btn_NextBike");  // bike 1 is locked; for 0.2 s the play button is still up
  press("Btn_Play");
  frames(1);
  // Still being in the garage shows that the press was refused, although the button was there to
  // be pressed.
  EXPECT_EQ(activeScene(), "Upgrade");
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Bike, -1), 0);
  // Back on the owned bike the same button works, so the refusal does not outlast the step.
  stepTo(0);
  press("Btn_Play");
  EXPECT_EQ(PlayerPrefs::GetInt(MyGamePrefs::Selected_Bike, -1), 0);
  EXPECT_EQ(activeScene(), LoadingManager::kLoadingScene);
}

TEST_F(GarageTest, StoreOpensOverTheGarageAndBackLeadsToTheLevels) {
  ASSERT_NO_FATAL_FAILURE(openGarage());
  press("Btn_NextBike");
  // The step sends the page out and back; the store opens as soon as its button is back.
  for (int f = 0; f < 120 && !findButton("Btn_Store"); ++f) frames(1);
  press("Btn_Store");
  seconds(1.0f);
  // The store is an object within the garage scene, not a scene of its own, so going back needs no
  // loading.
  EXPECT_TRUE(garage()->mg_Store->activeSelf());
  EXPECT_NE(findButton("WatchVideoStore"), nullptr);
  EXPECT_EQ(findButton("Btn_NextBike"), nullptr) << "the garage page stays out of the way";
  press("Btn_StoreBack");
  seconds(1.0f);
  EXPECT_EQ(findButton("WatchVideoStore"), nullptr);
  EXPECT_NE(findButton("Btn_NextBike"), nullptr);
  press("Btn_UpgradeBack");
  // Page 6 is the level selection, so F_Menu opens there and not on the main menu.
  EXPECT_EQ(MyGamePrefs::mi_UIPageEnableID, 6);
  seconds(3.0f);
  EXPECT_EQ(activeScene(), "F_Menu");
}

TEST_F(GarageTest, DamagedStoreNeverBreaksTheGarage) {
  struct Case {
    const char* unlocked;
    int selected;
    int shownBike;
    bool playable;
  } cases[] = {{"1", 42, 0, true},  {"", -3, 0, false},          {"11", 1, 1, true},
               {"1x1", 2, 2, true}, {"0000000000", 0, 0, false}, {"11111111111111", 9, 9, true}};
  // A choice outside the row falls back to bike 0: with "1" and 42, bike 0 is shown and is owned.
  // With "1x1" and 2, the third character decides, so the unreadable one before it does no harm. A
  // string longer than the row still opens bike 9.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("unlock \"") + c.unlocked + "\" bike " + std::to_string(c.selected));
    PlayerPrefs::SetString(MyGamePrefs::UnlockedBikes, c.unlocked);
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Bike, c.selected);
    ASSERT_NO_FATAL_FAILURE(openGarage());
    EXPECT_EQ(garage()->_iBikeIndex, c.shownBike);
    EXPECT_EQ(shown(garage()->mg_BtnPlay), c.playable);
    // Exactly one of the two buttons is up for any bike, owned or not.
    EXPECT_EQ(shown(garage()->mg_BtnBuy), !c.playable);
    stepTo(9);  // every bike of the row can be looked at
  }
}

}  // namespace

namespace {

// A stored level outside 1..20 is read as level 1 everywhere: the garage sends the
// player to its scene, that scene plays its rings, and the HUD's event names it.
TEST_F(MenusTest, OutOfRangeStoredLevelIsLevelOneOnEveryScreen) {
  // This test uses the plain MenusTest fixture, so it registers the scenes it passes through
  // itself.
  rr::RegisterLoadingScene();
  rr::RegisterGarageScene();
  rr::RegisterRidingScenes();
  // Analytics up before the ride, as the first scene leaves it.
  engine::GameObject* services = engine::GameObject::Create("Analytics");
  // The first frame starts the component and its check, WaitForCheck blocks until the answer is
  // there, and the second frame hands it over. Without both frames the controller would not yet
  // count as initialized.
  auto* fb = services->AddComponent<rr::FirebaseController>();
  engine::DontDestroyOnLoad(services);
  frames(1);
  engine::AnalyticsService::WaitForCheck();
  frames(1);  // the check's answer is taken in on the main thread
  ASSERT_TRUE(fb->IsFirebaseInitialized());

  PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, 57);
  open("Upgrade");
  press("Btn_Play");
  EXPECT_EQ(LoadingManager::SceneName, "Forest");
  seconds(3.0f);
  ASSERT_EQ(activeScene(), "Forest");
  ASSERT_TRUE(rr::LevelManager::_instance && rr::CheckPointHandler::_instance);
  // This index counts from 0 while LoadLevel and the event name count from 1, so level 1 appears
  // as 0, 1 and "InGame_1".
  EXPECT_EQ(rr::LevelManager::_instance->mi_SelectedLevel, 0);
  std::string error;
  auto level1 = rr::LoadLevel(1, error);
  ASSERT_TRUE(level1) << error;
  rr::CheckPointHandler* rings = rr::CheckPointHandler::_instance;
  EXPECT_EQ(rings->CheckpointList.size(), level1->rings.size());

  EXPECT_EQ(rr::GameManager::_instance->mi_SelectedBike, 0);
  std::vector<std::string> events;
  for (const auto& e : engine::AnalyticsApp::DefaultInstance()->RecentEvents(100))
    events.push_back(e.name);
  // Comparing the whole list also rules out a second event or one named after level 57.
  EXPECT_EQ(events, std::vector<std::string>{"InGame_1"});
  engine::AnalyticsService::Shutdown();
}

}  // namespace

namespace {

// Upright, the showroom's camera keeps the sideways angle it has at 16:9, so the whole
// bike stays in the picture; a wider screen keeps its own view.
TEST_F(GarageTest, AnUprightScreenKeepsTheWholeBikeInView) {
  ASSERT_NO_FATAL_FAILURE(openGarage());
  auto* cam = engine::GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
  // The tangent of half the vertical angle times the aspect gives the sideways half-extent at unit
  // distance. At 16:9 and 50 degrees that is 0.466 * 1.778 = 0.829; at 1080x1920 the aspect is
  // 0.5625, so keeping 0.829 takes about 112 degrees.
  auto halfWidth = [&] {
    float aspect = static_cast<float>(engine::Screen::width()) / engine::Screen::height();
    return std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f) * aspect;
  };
  float wide = halfWidth();
  EXPECT_NEAR(cam->fieldOfView, 50.0f, 1e-4f);
  engine::Screen::SetResolution(1080, 1920);
  frames(1);
  EXPECT_GT(cam->fieldOfView, 80.0f);
  EXPECT_NEAR(halfWidth(), wide, 1e-3f);
  // At 2.17 this is wider than 16:9, so the angle returns to 50 and does not shrink below it.
  engine::Screen::SetResolution(2340, 1080);
  frames(1);
  EXPECT_NEAR(cam->fieldOfView, 50.0f, 1e-4f);
  // The screen size is shared by the whole test program, so it is put back for the tests that
  // follow.
  engine::Screen::reset();
}

}  // namespace
