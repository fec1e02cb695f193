/*
 * Builds the overlay panels on one canvas and a separate 3D bike rig, and marks both to outlive
 * scene loads. The four panel builders each put a controller component on the root of their panel,
 * and buttons reach that controller through a Ref. The watch-to-unlock builder has to run before
 * the showroom builder, which needs its controller, to fill with one hidden bike per catalog
 * entry, and its window rectangle, for the rig's camera to follow. The rig is left inactive and
 * goes to the ad manager when there is one.
 */
#include "src/scenes/framework_pop_ups.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/floats_above.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/ads/ad_break_pop_handler.h"
#include "src/ads/ad_manager.h"
#include "src/ads/social_btns_controller.h"
#include "src/ads/watch_to_unlock_pop_up.h"
#include "src/content/bike_catalog.h"
#include "src/menus/menu_widgets.h"
#include "src/scenes/garage_scene.h"
#include "src/scenes/spinner.h"
#include "src/scenes/viewport_follower.h"
#include "src/ui/toast_handler.h"
#include "src/ui/ui_icons.h"

namespace rr {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using W = MenuWidgets;
using S = MenuStyle;

namespace {

using namespace anchors;
// Far below every level and the garage, drawn only by the showroom camera.
constexpr Vector3 kShowroomAt{0.0f, -2000.0f, 0.0f};
// A bit number, not a mask: the camera uses 1 << 30. The value 30 still fits a positive 32-bit
// int, while 31 would land on the sign bit.
constexpr int kShowroomLayer = 30;

// A full-screen veil that keeps presses off the screen underneath.
void Veil(GameObject* parent, float alpha) {
  auto* img = W::Fill("Veil", parent)->AddComponent<engine::Image>();
  img->color = Color(0.02f, 0.05f, 0.1f, alpha);
  img->raycastTarget = true;
}

// Walks the whole subtree, because a bike is a tree of nested objects and each carries its own
// layer. Call it after the model is complete: a part added later keeps its own layer, and the
// showroom camera's mask would leave it out.
void SetLayer(GameObject* obj, int layer) {
  obj->layer = layer;
  for (engine::Transform* c : obj->transform()->children()) SetLayer(c->gameObject(), layer);
}

// Under the corner buttons at the top, where no screen keeps a button of its own.
void BuildToast(GameObject* canvas) {
  GameObject* root =
      W::Panel("Toast", canvas, kTop, {0, -104}, {640, 68}, S::kPanelDark)->gameObject();
  root->AddComponent<engine::FloatsAbove>();
  auto* toast = root->AddComponent<ToastHandler>();
  toast->ToastTxt = W::Caption(root, "", 28, S::kWhite, true);
}

void BuildAdBreakNotice(GameObject* canvas) {
  GameObject* root = W::Fill("AdBreakNotice", canvas);
  Veil(root, 0.7f);
  GameObject* panel = W::Panel("Panel", root, kCenter, {0, 0}, {560, 320}, S::kPanel)->gameObject();
  W::Label("Title", panel, "AD BREAK", 44, S::kInk, kTop, {0, -28}, {500, 56}, true);
  W::Label("Body", panel, "Your video is on its way...", 26, S::kInk, kTop, {0, -96}, {500, 40});
  auto* ring =
      W::Picture("Spinner", panel, UiIcons::CountdownRing(), kTop, {0, -160}, {96, 96}, S::kAction);
  // At 240 degrees a second a full turn takes 1.5 seconds. The minus sign turns it the opposite
  // way to a positive speed.
  ring->gameObject()->AddComponent<Spinner>()->degreesPerSecond = -240.0f;
  auto* notice = root->AddComponent<AdBreakPopHandler>();
  Ref<AdBreakPopHandler> ref(notice);
  // The handler keeps a Ref, not the raw pointer, and tests it first, so a press with an empty Ref
  // does nothing.
  W::TextButton("Btn_AdBreakClose", panel, "X", kTopRight, {18, 18}, {64, 64}, S::kRed, [ref] {
    if (ref) ref->CloseByPlayer();
  });
}

// Needs a valid popUp, which is used without a check as soon as the catalog has a bike. The rig
// comes back inactive, with its bikes switched off one by one as well, so a bike shows only when
// both the rig and that bike are active.
GameObject* BuildShowroom(WatchToUnlockPopUp* popUp, engine::RectTransform* window) {
  GameObject* rig = GameObject::Create("Upgrades_N_Camera");
  rig->transform()->setPosition(kShowroomAt);
  GameObject* camObj = GameObject::Create("ShowroomCamera", rig->transform());
  camObj->transform()->setLocalPosition({-2.4f, 2.2f, -5.4f});
  // LookAt is given a world point, so the rig's position is added in, unlike the local offset one
  // line up. The camera stands at height -1997.8 and aims at -1998.9, a drop of 1.1 over about 5.9
  // units, so it looks slightly down on the bike.
  camObj->transform()->LookAt(kShowroomAt + Vector3(0, 1.1f, 0));
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::Hex(0x22364d);
  cam->depth = 50.0f;
  cam->fieldOfView = 45.0f;
  cam->cullingMask = 1 << kShowroomLayer;
  cam->drawOverUi = true;
  // The follower holds a rectangle that belongs to the canvas. Canvas and rig both persist across
  // scene loads, so the pointer does not outlast its target when a scene changes.
  camObj->AddComponent<ViewportFollower>()->window = window;
  GameObject* lamp = GameObject::Create("Lamp", rig->transform());
  lamp->transform()->setLocalPosition({-1.5f, 4.0f, -3.0f});
  auto* light = lamp->AddComponent<engine::Light>();
  light->type = engine::LightType::Point;
  // With the rig 2000 units down, a range of 12 keeps this lamp from lighting anything near the
  // world origin.
  light->range = 12.0f;
  light->intensity = 1.6f;
  light->color = Color::Hex(0xffe2b8);
  GameObject* base = GameObject::Create("Platform", rig->transform());
  base->transform()->setLocalPosition({0, -0.1f, 0});
  base->AddComponent<engine::MeshRenderer>(
      engine::Mesh::Cylinder(2.6f, 0.2f, 32, Color::Hex(0x8d99a6)),
      engine::Material::Create(Color::white()));
  // A direct assignment is enough here, as the platform has no children. The lamp and the
  // turntable draw nothing themselves and need no layer.
  base->layer = kShowroomLayer;
  // A sibling of the platform, not its child, so the bikes turn while the platform stands still. A
  // turn takes 12 seconds at 30 degrees a second.
  GameObject* turntable = GameObject::Create("Turntable", rig->transform());
  turntable->AddComponent<Spinner>()->degreesPerSecond = 30.0f;
  const BikeCatalog& catalog = BikeCatalog::Get();
  // Bikes are appended in catalog order, so with a list that starts empty, AllUpgrades[i] is the
  // model of catalog.bikes[i]. Skipping or sorting entries here would break that match.
  for (size_t i = 0; i < catalog.bikes.size(); ++i) {
    GameObject* bike = BuildShowBike(catalog.bikes[i], static_cast<int>(i), turntable);
    bike->transform()->setLocalScale(Vector3(1.4f, 1.4f, 1.4f));
    SetLayer(bike, kShowroomLayer);
    bike->SetActive(false);
    popUp->AllUpgrades.emplace_back(bike);
  }
  rig->SetActive(false);
  engine::DontDestroyOnLoad(rig);
  return rig;
}

// The offer: the bike turning in a framed window on the left, the words and buttons on
// a panel to its right. Nothing of the UI lies over the window, which the showroom
// camera fills.
WatchToUnlockPopUp* BuildWatchToUnlock(GameObject* canvas, engine::RectTransform*& windowRect) {
  // The controller sits on this root, above the nodes it is handed, so switching any of those off
  // leaves the controller itself active. The window rectangle goes back through windowRect.
  GameObject* root = W::Fill("WatchToUnlockPopUp", canvas);
  auto* veil = W::Fill("Veil", root)->AddComponent<engine::Image>();
  veil->color = Color(0, 0, 0, 0.6f);
  veil->raycastTarget = true;
  GameObject* popUp = W::Node("PopUp", root, kCenter, {0, 0}, {1000, 460});
  GameObject* offer = W::Fill("WatchTounlockPop", popUp);
  GameObject* window = W::Node("BikeWindow", offer, {0.0f, 0.5f}, {0, 0}, {500, 460});
  const float edge = 8.0f;
  // The strips lie outside the window, where the camera picture does not cover them. Top and
  // bottom are 500 + 2 * 8 = 516 wide to close the corners. The window ends at 500, its right
  // strip at 508 and the panel starts at 1000 - 470 = 530, which leaves a gap of 22.
  W::Panel("FrameTop", window, kTop, {0, edge}, {500 + 2 * edge, edge}, S::kGold, false);
  W::Panel("FrameBottom", window, kBottom, {0, -edge}, {500 + 2 * edge, edge}, S::kGold, false);
  W::Panel("FrameLeft", window, {0, 0.5f}, {-edge, 0}, {edge, 460}, S::kGold, false);
  W::Panel("FrameRight", window, {1, 0.5f}, {edge, 0}, {edge, 460}, S::kGold, false);
  GameObject* panel =
      W::Panel("Panel", offer, {1.0f, 0.5f}, {0, 0}, {470, 460}, S::kPanel)->gameObject();
  W::Label("Title", panel, "FREE BIKE!", 46, S::kInk, kTop, {0, -30}, {430, 60}, true);
  W::Label("Body", panel, "Watch one short video and\nthis bike is yours to ride.", 26, S::kInk,
           kTop, {0, -110}, {430, 80});
  auto* pop = root->AddComponent<WatchToUnlockPopUp>();
  Ref<WatchToUnlockPopUp> ref(pop);
  W::TextButton("Btn_WatchToUnlock", panel, "UNLOCK  \u25B6", kTop, {0, -230}, {330, 84},
                S::kAction, W::Reports(ref, "Btn_WatchToUnlock"), 32);
  engine::Button* no = W::TextButton("Btn_NoThanks", panel, "NO THANKS", kTop, {0, -350}, {240, 60},
                                     S::kBlue, W::Reports(ref, "Btn_NoThanks"), 22);
  // Fills the same PopUp area as the offer, so the two are alternatives: shown together they would
  // overlap.
  GameObject* done = W::Fill("CongratulationsPop", popUp);
  W::Caption(done, "NEW BIKE UNLOCKED!", 44, S::kInk, true);
  pop->PopUp = popUp;
  pop->NoThanksBtn = no->gameObject();
  pop->WatchTounlockPop = offer;
  pop->CongratulationsPop = done;
  windowRect = W::Rect(window);
  return pop;
}

void BuildSocial(GameObject* canvas) {
  GameObject* root = W::Fill("SocialPopUp", canvas);
  Veil(root, 0.6f);
  GameObject* panel = W::Panel("Panel", root, kCenter, {0, 0}, {560, 300}, S::kPanel)->gameObject();
  W::Label("Title", panel, "FOLLOW US", 44, S::kInk, kTop, {0, -28}, {500, 56}, true);
  W::Label("Body", panel, "Follow Ring Rider and get free coins!", 24, S::kInk, kTop, {0, -94},
           {500, 36});
  auto* social = root->AddComponent<SocialBtnsController>();
  Ref<SocialBtnsController> ref(social);
  // One row per network, with pointers to the controller's own fields, so a single loop can build
  // each button and store the results. A new network needs its three fields in the controller and
  // a row here.
  struct Net {
    const char* name;
    const char* label;
    Color color;
    Ref<GameObject>* btn;
    Ref<engine::Text>* coins;
    int* reward;
  };
  Net nets[] = {
      {"Btn_Facebook", "FACEBOOK", Color::Hex(0x3b5998), &social->FacebookBtn, &social->FBCoinsTxt,
       &social->FBRewardCoins},
      {"Btn_Youtube", "YOUTUBE", Color::Hex(0xd93025), &social->YoutubeBtn,
       &social->YoutubeCoinsTxt, &social->YoutubeRewardCoins},
      {"Btn_Twitter", "TWITTER", Color::Hex(0x1d9bf0), &social->TwitterBtn,
       &social->TwitterCoinsTxt, &social->TwitterRewardCoins},
      {"Btn_Instagram", "INSTAGRAM", Color::Hex(0xc13584), &social->InstagramBtn,
       &social->InstagramCoinsTxt, &social->InstagramRewardCoins},
  };
  // Each button gets the same position, (-60, -170), so they lie on top of one another and the
  // panel has room for one at a time.
  for (const Net& n : nets) {
    engine::Button* b = W::TextButton(n.name, panel, n.label, kTop, {-60, -170}, {300, 84}, n.color,
                                      W::Reports(ref, n.name), 28);
    // The reward box is a child of its button and hides with it. It hangs outside the right edge:
    // the button spans -210 to 90 from the panel's centre, the box 100 to 220.
    GameObject* reward =
        W::Panel("Reward", b->gameObject(), {1, 0.5f}, {130, 0}, {120, 56}, S::kPanelDark, false)
            ->gameObject();
    W::Picture("Coin", reward, UiIcons::Coin(), {0, 0.5f}, {8, 0}, {40, 40});
    *n.coins = W::Label("Amount", reward, "", 24, S::kWhite, {1, 0.5f}, {-10, 0}, {66, 40}, true);
    *n.btn = b->gameObject();
    *n.reward = 500;
  }
  W::TextButton("Btn_SocialClose", panel, "X", kTopRight, {18, 18}, {64, 64}, S::kRed,
                W::Reports(ref, "Btn_SocialClose"));
  social->Panel = panel;
}

}  // namespace

// Nothing here checks for an earlier call, so a second one would build a second canvas and rig
// that also persist.
void BuildFrameworkPopUps(AdManager* manager) {
  GameObject* canvas = W::Canvas("FrameworkCanvas", 100);
  BuildSocial(canvas);
  engine::RectTransform* window = nullptr;
  WatchToUnlockPopUp* unlock = BuildWatchToUnlock(canvas, window);
  BuildAdBreakNotice(canvas);
  BuildToast(canvas);
  GameObject* rig = BuildShowroom(unlock, window);
  // Without a manager the rig is still built and kept, but stays inactive until something else
  // switches it on.
  if (manager) manager->Upgrades_N_Camera = rig;
  // The rig is a root object of its own and was marked separately; this call covers only the
  // canvas and the panels under it.
  engine::DontDestroyOnLoad(canvas);
}

}  // namespace rr
