#include "src/scenes/loading_scene.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/menus/loading_manager.h"
#include "src/menus/loading_progress_bar.h"
#include "src/menus/menu_art.h"
#include "src/menus/menu_widgets.h"
#include "src/ui/button_effects/rotateobject.h"
#include "src/ui/button_effects/scale_tween_anim.h"
#include "src/ui/group_fade_in.h"

namespace rr {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using W = MenuWidgets;
using S = MenuStyle;

namespace {
constexpr std::array<const char*, 6> kTips = {
    "Ride the rings in order: the next one glows brighter.",
    "Coins add 10 to your reward each. Grab them on the way!",
    "Booster pads double your top speed for two seconds.",
    "Short on time? Nitro refills while both wheels are down.",
    "New bikes wait in the garage. Faster ones handle better too.",
    "Out of luck? Watch a video to revive and keep riding.",
};
}  // namespace

void BuildLoadingScene() {
  GameObject* canvas = W::Canvas("LoadingCanvas", 10);
  W::Backdrop("Backdrop", canvas, Color::Hex(0x15324f), Color::Hex(0x2f7f8f));

  W::Label("Title", canvas, "RING RIDER", 84, S::kWhite, {0.5f, 0.5f}, {0, 150}, {900, 110}, true);
  W::Label("Subtitle", canvas, "ride the rings, beat the clock", 26, Color(1, 1, 1, 0.75f),
           {0.5f, 0.5f}, {0, 82}, {900, 40});

  engine::Image* wheel =
      W::Picture("Wheel", canvas, MenuArt::Gear(), {0.5f, 0.5f}, {0, -10}, {96, 96});
  auto* spin = wheel->gameObject()->AddComponent<Rotateobject>();
  spin->speed = 240.0f;
  spin->direction = Rotateobject::Direction::clockwise;

  // The bar: a dark track with a filled gold strip inside.
  engine::Image* track =
      W::Panel("ProgressBar", canvas, {0.5f, 0.5f}, {0, -120}, {720, 40}, S::kPanelDark, true);
  GameObject* fillObj = W::Fill("Fill", track->gameObject(), 6);
  auto* fill = fillObj->AddComponent<engine::Image>();
  fill->sprite = engine::Sprite::RoundedRect();
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->fillAmount = 0.0f;
  fill->color = S::kGold;
  fill->raycastTarget = false;

  // One caption above the bar: the manager writes "Loading " into it at start and the
  // bar's percentage replaces it every frame after.
  engine::Text* percent = W::Label("LoadingPer", canvas, "Loading 0%", 28, S::kGold, {0.5f, 0.5f},
                                   {0, -72}, {360, 40}, true);

  // The tip sits on a dark strip, so it reads on any part of the backdrop; strip and text
  // fade in together as one group.
  engine::Image* strip =
      W::Panel("TipStrip", canvas, {0.5f, 0}, {0, 48}, {1080, 64}, Color(0, 0, 0, 0.3f), false);
  auto* fade = strip->gameObject()->AddComponent<GroupFadeIn>();
  fade->delay = 0.2f;
  fade->duration = 0.6f;
  // A new tip on every visit; a counter rather than the game's random stream, which
  // seeded runs replay.
  static size_t nextTip = 0;
  W::Caption(strip->gameObject(), kTips[nextTip++ % kTips.size()], 24, Color(1, 1, 1, 0.9f), false);

  GameObject* managerObj = GameObject::Create("LoadingManager", canvas->transform());
  auto* bar = track->gameObject()->AddComponent<LoadingProgressBar>();
  bar->LoadingPer = percent;
  bar->LoadingBar = fill;
  auto* lm = managerObj->AddComponent<LoadingManager>();
  lm->Text_Loading = percent;
  lm->ProgressBar = bar;
}

void RegisterLoadingScene() {
  engine::SceneManager::Register(LoadingManager::kLoadingScene, 2, BuildLoadingScene);
}

}  // namespace rr
