/*
 * Builds the bike shop in code: a lit 3D showroom, a garage page and a store page, all tied to one
 * UpgradeManager. The manager is created first, because the builders fill its lists and object
 * pointers as they go. The showroom adds one hidden model per catalog bike together with its
 * price, name and bar values, in parallel lists where one index means one bike. Both pages add
 * their coin counter to a shared list and send button presses back to the manager by name. The
 * bike builder stands apart from the rest and can be used under another parent, as the pop-up
 * showroom does.
 */
#include "src/scenes/garage_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "src/content/bike_catalog.h"
#include "src/menus/menu_art.h"
#include "src/menus/menu_widgets.h"
#include "src/menus/upgrade_manager.h"
#include "src/scenes/bike_model.h"
#include "src/scenes/menu_scene.h"
#include "src/scenes/width_keeping_camera.h"
#include "src/shared/game_names.h"
#include "src/ui/button_effects/button_high_light_script.h"
#include "src/ui/button_effects/loop_scale_tween_anim.h"
#include "src/ui/button_effects/rotateobject.h"
#include "src/ui/tween_handler.h"
#include "src/ui/ui_icons.h"

namespace rr {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Quaternion;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using W = MenuWidgets;
using S = MenuStyle;

// Builds one complete bike under parent and returns it active and at its own scale, so scale,
// layer and visibility are the caller's job. The index is zero-based but the name is not: index 0
// gives "Bike1". Of the catalog entry only the two paint colours are read here.
GameObject* BuildShowBike(const BikeInfo& info, int index, GameObject* parent) {
  GameObject* bike = GameObject::Create("Bike" + std::to_string(index + 1), parent->transform());
  GameObject* mainBody = GameObject::Create("MainBody", bike->transform());
  GameObject* handlebar = GameObject::Create("Handlebar", mainBody->transform());
  GameObject* rider = GameObject::Create("Rider", mainBody->transform());
  GameObject* torso = GameObject::Create("Torso", rider->transform());
  // The rider sits on every bike in the showroom, as on the road.
  const visuals::BikePaint paint{index, info.body, info.accent};
  // The body builder receives four existing nodes to work on, so the tree above has to be made
  // first. The handlebar and rider hang under MainBody and move with it, while the wheels hang
  // under Suspension and do not.
  visuals::BikeBody(mainBody, handlebar, rider, torso, paint);
  GameObject* wheels = GameObject::Create("Suspension", bike->transform());
  // The front axle comes first, at 0.75, then the back one at -0.75, which puts them 1.5 apart.
  // The sign of z also picks the names and gives the fork sliders to the front axle only.
  for (float z : {0.75f, -0.75f}) {
    GameObject* axle = GameObject::Create(z > 0 ? "AxleFront" : "AxleBack", wheels->transform());
    axle->transform()->setLocalPosition({0, 0.4f, z});
    GameObject* w = GameObject::Create(z > 0 ? "WheelFront" : "WheelBack", axle->transform());
    visuals::Wheel(w, 0.3f, paint, z > 0);
    if (z > 0) visuals::ForkSliders(axle, paint);
  }
  return bike;
}

namespace {

using namespace anchors;

void BuildShowroom(UpgradeManager* um) {
  // These settings are static, shared by the whole program and not owned by this scene, so each
  // one the garage depends on is set here, fog included, whatever the scene before it used.
  engine::RenderSettings::skyTopColor = Color::Hex(0x1b2838);
  engine::RenderSettings::skyHorizonColor = Color::Hex(0x3a5068);
  engine::RenderSettings::skyGroundColor = Color::Hex(0x1b2838);
  engine::RenderSettings::ambientLight = Color(0.5f, 0.52f, 0.58f, 1);
  engine::RenderSettings::fog = false;

  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = Tags::kMainCamera;
  // Far enough back that the rider's head stays clear of the title.
  cam->transform()->setPosition({-3.1f, 3.0f, -7.4f});
  cam->transform()->LookAt(Vector3(0.3f, 1.05f, 0));
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 50.0f;
  // Takes the same 50 degrees as the camera above; change the two together.
  cam->AddComponent<WidthKeepingCamera>()->landscapeFieldOfView = 50.0f;

  GameObject* key = GameObject::Create("KeyLight");
  // A directional light has no useful position, so only its rotation is set.
  key->transform()->setRotation(Quaternion::Euler(45, 30, 0));
  auto* light = key->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  light->intensity = 1.15f;
  light->color = Color::Hex(0xfff4e0);
  GameObject* spot = GameObject::Create("Spot");
  spot->transform()->setPosition({0, 6, -1});
  auto* point = spot->AddComponent<engine::Light>();
  point->type = engine::LightType::Point;
  point->range = 14;
  point->intensity = 1.4f;
  point->color = Color::Hex(0xffd9a0);

  // One white material is shared by the floor, the wall and both discs, and the colours come from
  // the meshes. Tinting it for one of them would tint them all.
  auto flat = engine::Material::Create(Color::white());
  GameObject* floor = GameObject::Create("Floor");
  floor->AddComponent<engine::MeshRenderer>(Mesh::Plane(60, 60, 1, Color::Hex(0x2a3a4c)), flat);
  GameObject* wall = GameObject::Create("Wall");
  // The quad is 12 high and centred at 6, so its lower edge meets the floor at 0.
  wall->transform()->setPosition({0, 6, 10});
  wall->AddComponent<engine::MeshRenderer>(Mesh::Quad(60, 12, Color::Hex(0x334a63)), flat);
  // The platform turns about the world's up axis: its own forward points up.
  GameObject* base = GameObject::Create("PlatformBase");
  base->transform()->setPosition({0, 0.1f, 0});
  base->AddComponent<engine::MeshRenderer>(Mesh::Cylinder(2.9f, 0.2f, 32, Color::Hex(0x5d6b7a)),
                                           flat);
  GameObject* turntable = GameObject::Create("Turntable");
  turntable->transform()->setPosition({0, 0.2f, 0});
  // Turning -90 degrees about x makes the local z axis point up, so height under this node is
  // measured along z. The children turn back by 90 degrees to stand upright.
  turntable->transform()->setRotation(Quaternion::Euler(-90, 0, 0));
  auto* spin = turntable->AddComponent<Rotateobject>();
  spin->speed = 18.0f;
  spin->direction = Rotateobject::Direction::anticlockwise;
  GameObject* top = GameObject::Create("Top", turntable->transform());
  top->transform()->setLocalRotation(Quaternion::Euler(90, 0, 0));
  // Heights stack up from here: the turntable's origin is at 0.2, this disc is centred 0.05 above
  // it and is 0.1 thick, so its upper face is at 0.3. The bike holder's offset of 0.1 gives the
  // same 0.3, which is why the wheels rest on the disc. Change one value and the others have to
  // follow.
  top->transform()->setLocalPosition({0, 0, 0.05f});
  top->AddComponent<engine::MeshRenderer>(Mesh::Cylinder(2.7f, 0.1f, 32, Color::Hex(0x8d99a6)),
                                          flat);
  GameObject* holder = GameObject::Create("Bikes", turntable->transform());
  holder->transform()->setLocalRotation(Quaternion::Euler(90, 0, 0));
  holder->transform()->setLocalPosition({0, 0, 0.1f});

  const BikeCatalog& catalog = BikeCatalog::Get();
  // One pass fills six lists, one entry each per bike, and they must stay the same length and
  // order. For catalog bike 2, the model is mg_Bikes[2] and the price mi_BikeCost[2].
  for (size_t i = 0; i < catalog.bikes.size(); ++i) {
    const BikeInfo& b = catalog.bikes[i];
    GameObject* model = BuildShowBike(b, static_cast<int>(i), holder);
    // The model is hidden twice over, by zero scale and by being inactive, so showing it takes
    // both a real scale and SetActive(true).
    model->transform()->setLocalScale(Vector3::zero());
    model->SetActive(false);
    um->mg_Bikes.push_back(model);
    um->mi_BikeCost.push_back(b.price);
    um->ms_BikeNames.push_back(b.name);
    um->mf_Speedval.push_back(b.speedBar);
    um->mf_Brakingval.push_back(b.brakingBar);
    um->mf_Handlingval.push_back(b.handlingBar);
  }
}

// The name serves twice, as the object's name and as the text reported to the manager on a press.
// Renaming a button here therefore also changes what the manager is told.
engine::Button* GarageButton(const std::string& name, GameObject* parent, const std::string& label,
                             Vector2 anchor, Vector2 pos, Vector2 size, Color color,
                             Ref<UpgradeManager> um, int fontSize = 28) {
  return W::TextButton(name, parent, label, anchor, pos, size, color, W::Reports(um, name),
                       fontSize);
}

engine::Button* GarageIcon(const std::string& name, GameObject* parent,
                           const std::shared_ptr<engine::Sprite>& icon, Vector2 anchor, Vector2 pos,
                           float size, Color color, Ref<UpgradeManager> um) {
  return W::IconButton(name, parent, icon, anchor, pos, size, color, W::Reports(um, name));
}

void BuildGaragePage(GameObject* canvas, UpgradeManager* um) {
  GameObject* page = W::Page("Page_Garage", canvas);
  um->mg_Upgrade = page;
  Ref<UpgradeManager> ref = um;

  auto* back =
      GarageIcon("Btn_UpgradeBack", page, MenuArt::Arrow(), {0, 1}, {24, -22}, 72, S::kAction, ref);
  // The arrow points back; the button itself keeps a plain scale for its press effect.
  back->transform()->GetChild(0)->setLocalScale(Vector3(-1, 1, 1));
  W::Animate(back, e_EffectType::Slide, 0.0f, e_SlideFrom::Up);
  auto* home = GarageIcon("Btn_Home", page, MenuArt::Home(), {0, 1}, {112, -22}, 72, S::kBlue, ref);
  W::Animate(home, e_EffectType::Slide, 0.05f, e_SlideFrom::Up);
  engine::Text* title =
      W::Label("Title", page, "GARAGE", 56, S::kWhite, kTop, {0, -28}, {500, 70}, true);
  W::TitleRim(title);
  W::Animate(title, e_EffectType::Slide, 0.0f, e_SlideFrom::Up);

  engine::Text* coins = W::CoinCounter("Coins", page, {1, 1}, {-110, -22});
  // The counter call returns the number's text, so the slide goes on its parent to move the
  // counter as a whole and not just the digits.
  W::Animate(coins->transform()->parent()->gameObject(), e_EffectType::Slide, 0.05f,
             e_SlideFrom::Up);
  // The store page adds its own counter to this list later, so a new total has to be written to
  // each entry, not only the first.
  um->Text_TotalCash.push_back(coins);
  auto* store =
      GarageButton("Btn_Store", page, "+", {1, 1}, {-24, -22}, {72, 62}, S::kPlay, ref, 44);
  W::Animate(store, e_EffectType::Slide, 0.1f, e_SlideFrom::Up);

  // The arrows come and go with the ends of the row, so they ride on holders that do
  // the sliding: an element switched on while off-screen would take that as its place.
  GameObject* prevHolder = W::Node("PrevHolder", page, {0, 0.5f}, {30, 40}, {96, 96});
  W::Animate(prevHolder, e_EffectType::Slide, 0.1f, e_SlideFrom::Left);
  auto* prev = GarageIcon("Btn_PrevBike", prevHolder, MenuArt::Arrow(), kCenter, {0, 0}, 96,
                          Color(0.1f, 0.16f, 0.24f, 0.75f), ref);
  // Mirrors the first child, which has to be the arrow picture. The next button uses the same
  // picture unmirrored.
  prev->transform()->GetChild(0)->setLocalScale(Vector3(-1, 1, 1));
  um->mg_BtnPrev = prev->gameObject();
  GameObject* nextHolder = W::Node("NextHolder", page, {1, 0.5f}, {-30, 40}, {96, 96});
  W::Animate(nextHolder, e_EffectType::Slide, 0.1f, e_SlideFrom::Right);
  auto* next = GarageIcon("Btn_NextBike", nextHolder, MenuArt::Arrow(), kCenter, {0, 0}, 96,
                          Color(0.1f, 0.16f, 0.24f, 0.75f), ref);
  // The manager gets the button, not its holder, so hiding the arrow at the end of the row leaves
  // the sliding holder active.
  um->mg_BtnNext = next->gameObject();

  // Name and the three bars, bottom left.
  engine::Image* info = W::Panel("InfoPanel", page, {0, 0}, {24, 24}, {520, 220}, S::kPanel);
  W::Animate(info, e_EffectType::Slide, 0.05f, e_SlideFrom::Left, 0.4f);
  um->Text_BikeName = W::Label("Text_BikeName", info->gameObject(), "", 40, S::kInk, {0, 1},
                               {28, -16}, {470, 56}, true);
  // The three bars sit 48 apart, at 10, -38 and -86; a fourth in the same step would be at -134,
  // below the panel's lower edge.
  um->im_SpeedBar =
      W::StatBar("SpeedBar", info->gameObject(), "SPEED", {0, 10}, 460, Color::Hex(0xe5484d));
  um->im_BrakingBar =
      W::StatBar("BrakingBar", info->gameObject(), "BRAKING", {0, -38}, 460, Color::Hex(0x2f80d1));
  um->im_HandlingBar = W::StatBar("HandlingBar", info->gameObject(), "HANDLING", {0, -86}, 460,
                                  Color::Hex(0x3fbf4f));

  // Price and the buy or play button, bottom right.
  engine::Image* deal = W::Panel("DealPanel", page, {1, 0}, {-24, 24}, {360, 220}, S::kPanel);
  W::Animate(deal, e_EffectType::Slide, 0.1f, e_SlideFrom::Right, 0.4f);
  GameObject* d = deal->gameObject();
  // The price, its coin, the grey cover and the shortfall text are all children of this button, so
  // switching it off clears the whole offer at once and leaves the panel to the ride button.
  auto* buy = GarageButton("Btn_Buy", d, "BUY", kBottom, {0, 20}, {300, 86}, S::kAction, ref, 36);
  // Hung from the button's top edge with a positive offset, so it stands above the button. In the
  // 220 high panel the button ends at 20 + 86 = 106 and the coin at 106 + 96 = 202. The shortfall
  // text, with offset 38, ends at 144, just under the price.
  W::Picture("CoinIcon", buy->gameObject(), UiIcons::Coin(), {0.5f, 1}, {-70, 96}, {54, 54});
  um->Text_BikeCost = W::Label("Text_BikeCost", buy->gameObject(), "0", 40, Color::Hex(0xb8741a),
                               {0.5f, 1}, {40, 96}, {180, 56}, true);
  um->mg_BtnBuy = buy->gameObject();
  // Short of coins: the button greyed over (it still takes the press, which buys
  // nothing), the coins missing, and an arrow at the free coins.
  engine::Image* greyed = W::Panel("Disabled", buy->gameObject(), kCenter, {0, 0}, {300, 86},
                                   Color(0.42f, 0.46f, 0.52f, 0.82f), false);
  // The cover has the button's own size, 300 by 86, so a resized button needs a resized cover.
  um->mg_BuyDisabled = greyed->gameObject();
  um->Text_Shortfall = W::Label("Text_Shortfall", buy->gameObject(), "", 22, S::kRed, {0.5f, 1},
                                {0, 38}, {320, 32}, true);
  // Centred in the panel it spans heights 35 to 185, across the buy button at 20 to 106, so only
  // one of the two should be active at a time.
  auto* play = GarageButton("Btn_Play", d, "RIDE!", kCenter, {0, 0}, {300, 150}, S::kPlay, ref, 54);
  play->gameObject()->AddComponent<ButtonHighLightScript>();
  um->mg_BtnPlay = play->gameObject();

  // Coins for a video under the counter; the extras under the way back.
  auto* video = W::VideoButton("WatchVideo", page, "FREE +1000", {1, 1}, {-24, -100}, {230, 60},
                               S::kGold, W::Reports(ref, std::string("WatchVideo")), 24);
  W::Animate(video, e_EffectType::Slide, 0.15f, e_SlideFrom::Right);
  // Placed just left of the video button: that one is 230 wide and ends 24 from the right edge, so
  // it starts at 254, and the hint ends at 262. Both are centred 130 below the top, and the
  // unmirrored arrow points right, at the button.
  GameObject* hint = W::Node("FreeCoinsHint", page, {1, 1}, {-262, -106}, {48, 48});
  W::Picture("Arrow", hint, MenuArt::Arrow(), kCenter, {0, 0}, {48, 48}, S::kGold);
  hint->AddComponent<LoopScaleTweenAnim>();
  // Hidden from the start, so the manager has to switch it on through mg_FreeCoinsHint when it
  // wants the hint seen.
  hint->SetActive(false);
  um->mg_FreeCoinsHint = hint;
  auto* more = GarageButton("Btn_MG", page, "MORE GAMES", {0, 1}, {24, -106}, {200, 54},
                            Color::Hex(0x4b5d73), ref, 20);
  W::Animate(more, e_EffectType::Slide, 0.15f, e_SlideFrom::Left);
  auto* share = GarageButton("Btn_FB", page, "SHARE", {0, 1}, {24, -170}, {200, 54},
                             Color::Hex(0x3b5998), ref, 20);
  // The share button is handed over as an object, so the manager can show or hide it. The "MORE
  // GAMES" button above is tied to it only through its press.
  um->mg_BtnFB = share->gameObject();
}

// Built like the garage page, with its own counter and the same manager. Apart from the counter
// everything hangs on the card, so the card's scale effect carries the title band, the texts and
// the buttons along.
void BuildStorePage(GameObject* canvas, UpgradeManager* um) {
  GameObject* page = W::Page("Page_GarageStore", canvas);
  um->mg_Store = page;
  Ref<UpgradeManager> ref = um;
  engine::Text* coins = W::CoinCounter("Coins", page, {1, 1}, {-24, -22});
  W::Animate(coins->transform()->parent()->gameObject(), e_EffectType::Slide, 0.0f,
             e_SlideFrom::Up);
  um->Text_TotalCash.push_back(coins);
  engine::Image* card = W::Panel("Card", page, kCenter, {0, -10}, {640, 440}, S::kPanel);
  W::Animate(card, e_EffectType::Scale, 0.0f, e_SlideFrom::None);
  engine::Image* band =
      W::Panel("TitleBand", card->gameObject(), kTop, {0, 30}, {450, 76}, S::kBlue);
  W::Caption(band->gameObject(), "GET COINS", 36, S::kWhite);
  // The amount is plain text here, in the pitch below and on the garage page's "FREE +1000"
  // button. None of them reads the real reward, so a change to it means editing all three.
  W::CoinAmount("Offer", card->gameObject(), "+1000", {0, 52}, 110, 64, Color::Hex(0xe09a1f));
  W::Label("Pitch", card->gameObject(), "Watch a short video\nfor 1000 coins.", 24, S::kInk,
           kCenter, {0, -50}, {520, 60});
  // Reports a different name from the garage page's "WatchVideo", so the manager can tell the two
  // apart. Across the card this button spans -250 to 30 and the back button 70 to 250, an even
  // pair with a gap of 40.
  W::VideoButton("WatchVideoStore", card->gameObject(), "WATCH VIDEO", kBottom, {-110, 40},
                 {280, 76}, S::kPlay, W::Reports(ref, std::string("WatchVideoStore")), 28);
  GarageButton("Btn_StoreBack", card->gameObject(), "BACK", kBottom, {160, 40}, {180, 76},
               S::kAction, ref, 26);
  // Opened by the store button; until then nothing of it is in the way.
  page->SetActive(false);
}

}  // namespace

// The manager is added while its lists and pointers are still empty, so it cannot count on them at
// creation. The showroom and both pages take it as an argument and have to come after it; the
// pages also need the canvas. The garage page goes before the store page, which puts its counter
// first in Text_TotalCash.
void BuildGarageScene() {
  EnsureSoundManager();
  GameObject* root = GameObject::Create("UpgradeManager");
  auto* um = root->AddComponent<UpgradeManager>();
  BuildShowroom(um);
  GameObject* canvas = W::Canvas("GarageCanvas");
  BuildGaragePage(canvas, um);
  BuildStorePage(canvas, um);
}

// Passes the builder without calling it, so registering creates none of the garage's objects.
void RegisterGarageScene() {
  engine::SceneManager::Register(SceneNames::kGarage, 3, BuildGarageScene);
}

}  // namespace rr
