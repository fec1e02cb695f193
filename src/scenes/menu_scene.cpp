/*
 * Builds the main menu scene in code: the sound sources, a 3D backdrop and one canvas with every
 * menu page on it. BuildMenuScene creates the MenuHandler before the pages, because their buttons
 * report names to it and their coin counters and sound buttons are wired into it. Each page
 * builder returns its root object, which goes into UI_Handler's list at the index the MenuPages
 * constants give. All those pages start at zero scale and the switcher picks one to show. Choices
 * such as the upright layout, the stars and the starter bonus are made while the scene is being
 * built.
 */
#include "src/scenes/menu_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/services/social_service.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "src/content/level_data.h"
#include "src/content/sound_library.h"
#include "src/game/best_times.h"
#include "src/game/sound_manager.h"
#include "src/menus/controls_page.h"
#include "src/menus/level_list_scroller.h"
#include "src/menus/level_selection_handler.h"
#include "src/menus/menu_art.h"
#include "src/menus/menu_handler.h"
#include "src/menus/menu_widgets.h"
#include "src/menus/ui_handler.h"
#include "src/rewards/rate_btn_handler.h"
#include "src/rewards/welcome_gift_page.h"
#include "src/scenes/promotion_pages.h"
#include "src/services/facebook_controller.h"
#include "src/shared/game_names.h"
#include "src/shared/my_game_prefs.h"
#include "src/ui/button_effects/button_high_light_script.h"
#include "src/ui/button_effects/material_offset_change.h"
#include "src/ui/button_effects/rotateobject.h"
#include "src/ui/tween_handler.h"
#include "src/ui/ui_icons.h"

namespace rr {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using W = MenuWidgets;
using S = MenuStyle;

namespace {

using namespace anchors;

// The login toggle says what a press will do; the login itself answers later.
class LoginLabel : public engine::Component {
 public:
  Ref<engine::Text> label;
  void Update() override {
    // Polled every frame, so the text follows the login state whenever the answer arrives and no
    // callback has to find this label.
    if (label) label->text = engine::SocialService::IsLoggedIn() ? "LOG OUT" : "LOG IN";
  }
};

// Low-poly hills, a few trees, a glowing ring and drifting clouds behind the menu.
void BuildBackdrop() {
  // These render settings are static and shared by whatever is drawn, not owned by the menu's
  // objects, so they are all set here rather than left to what another scene chose.
  engine::RenderSettings::skyTopColor = Color::Hex(0x3d8fd6);
  engine::RenderSettings::skyHorizonColor = Color::Hex(0xcfeefa);
  engine::RenderSettings::skyGroundColor = Color::Hex(0x6f9a55);
  engine::RenderSettings::ambientLight = Color(0.55f, 0.55f, 0.5f, 1);
  engine::RenderSettings::fog = true;
  // The same colour as the horizon above, so distant ground fades into the sky without an edge.
  // Change the two together.
  engine::RenderSettings::fogColor = Color::Hex(0xcfeefa);
  engine::RenderSettings::fogStartDistance = 40.0f;
  engine::RenderSettings::fogEndDistance = 160.0f;

  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = Tags::kMainCamera;
  cam->transform()->setPosition({0, 4.0f, -14.0f});
  cam->transform()->setRotation(engine::Quaternion::Euler(8, 0, 0));
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 55.0f;
  camera->farClipPlane = 300.0f;

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->setRotation(engine::Quaternion::Euler(40, -30, 0));
  auto* light = sun->AddComponent<engine::Light>();
  light->type = engine::LightType::Directional;
  light->color = Color::Hex(0xfff1d6);
  light->intensity = 1.1f;

  // One white material is shared by the hills, trunks and crowns, and the colours are given to the
  // meshes instead. Tinting this material would change all of them.
  auto flat = engine::Material::Create(Color::white());
  const Vector3 hillsAt{0, -1.5f, 40.0f};
  // Ground height in the hills' own coordinates, used both for the mesh and for standing the trees
  // on it, so the two cannot drift apart. The middle term is a steady climb away from the camera:
  // it adds 0 at z = -70 and 5.6 at z = 70.
  auto height = [](float x, float z) {
    return 3.0f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + 0.04f * (z + 70.0f) +
           2.0f * std::sin(x * 0.19f + z * 0.11f);
  };
  GameObject* hills = GameObject::Create("Hills");
  hills->transform()->setPosition(hillsAt);
  hills->AddComponent<engine::MeshRenderer>(
      Mesh::TerrainGrid(220.0f, 140.0f, 36, height,
                        [](float, float, float h, Vector3) {
                          // Ground higher than 4 gets the darker green, which makes the far,
                          // raised part stand out from the near slope.
                          return h > 4.0f ? Color::Hex(0x4f8a3c) : Color::Hex(0x6aa84f);
                        }),
      flat);
  // Kept low in the frame and to the sides, clear of the title and the ring.
  const Vector3 trees[] = {{-10, 0, 6},  {-6, 0, 14}, {6, 0, 12},  {13, 0, 10},
                           {-15, 0, 18}, {3, 0, 22},  {22, 0, 20}, {-3, 0, 30}};
  // The 8 here and the length of the list above must stay equal; the index also picks the name,
  // the crown size and the shade.
  for (int i = 0; i < 8; ++i) {
    GameObject* t = GameObject::Create("Tree" + std::to_string(i + 1));
    // Standing on the hills, not buried in them.
    Vector3 p = trees[i];
    // World position is turned into hill coordinates for the height, then lifted back by the
    // hills' own y. The first tree, at x -10 and z 6, samples (-10, -34), gets about 2.89 and
    // stands at y 1.39.
    p.y = hillsAt.y + height(p.x - hillsAt.x, p.z - hillsAt.z);
    t->transform()->setPosition(p);
    GameObject* trunk = GameObject::Create("Trunk", t->transform());
    trunk->transform()->setLocalPosition({0, 0.8f, 0});
    trunk->AddComponent<engine::MeshRenderer>(Mesh::Cylinder(0.25f, 1.6f, 6, Color::Hex(0x7a5230)),
                                              flat);
    GameObject* crown = GameObject::Create("Crown", t->transform());
    crown->transform()->setLocalPosition({0, 2.6f, 0});
    // Crown sizes run 1.4, 1.6, 1.8 and the two greens alternate, so a size and shade pair comes
    // round again only after six trees.
    crown->AddComponent<engine::MeshRenderer>(
        Mesh::Sphere(1.4f + 0.2f * (i % 3), 6, 4,
                     i % 2 ? Color::Hex(0x2f7d3a) : Color::Hex(0x3e9447)),
        flat);
  }
  // The game's ring, slowly turning in the middle of the view.
  GameObject* ring = GameObject::Create("Ring");
  // The same point as the spinning holder below. Move both together, or the ring will swing around
  // the holder instead of turning in place.
  ring->transform()->setPosition({10.5f, 3.2f, 8.0f});
  auto glow = engine::Material::Create(Color::Hex(0xffc93c), engine::ShaderKind::Unlit);
  glow->emissionColor = Color::Hex(0xff9f1c);
  ring->AddComponent<engine::MeshRenderer>(Mesh::Torus(2.2f, 0.28f, 32, 8), glow);
  GameObject* ringSpin = GameObject::Create("RingSpin");
  ringSpin->transform()->setPosition({10.5f, 3.2f, 8.0f});
  // The ring is parented before the holder is rotated, and its local rotation is set last, so the
  // final pose is the holder's quarter turn plus the ring's own: 180 degrees about Y at the start.
  ring->transform()->SetParent(ringSpin->transform());
  ringSpin->transform()->setRotation(engine::Quaternion::Euler(0, 90, 0));
  ring->transform()->setLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  auto* spin = ringSpin->AddComponent<Rotateobject>();
  spin->speed = 20.0f;

  GameObject* clouds = GameObject::Create("Clouds");
  clouds->transform()->setPosition({0, 16.0f, 60.0f});
  auto cloudMat = engine::Material::Create(Color::white(), engine::ShaderKind::Unlit);
  cloudMat->mainTexture = MenuArt::Clouds();
  cloudMat->mainTextureScale = {2.0f, 1.0f};
  cloudMat->blendMode = engine::BlendMode::Transparent;
  // Only the rows of the band with cloud in them: the clear ones were blended for nothing
  // over a tenth of the screen.
  auto band = Mesh::Deferred("Clouds", [] {
    const float height = 30.0f;
    const engine::Vector2 rows = MenuArt::CloudRows();
    // Works on a copy of the quad, because the loop below rewrites its vertices and texture
    // coordinates.
    auto m = std::make_shared<Mesh>(*Mesh::Quad(180.0f, height));
    for (size_t i = 0; i < m->vertices().size(); ++i) {
      // Each vertex is snapped to the lower or upper cloud row, depending on which half of the
      // texture it belonged to.
      float v = m->uv()[i].y > 0.5f ? rows.y : rows.x;
      m->uv()[i].y = v;
      // Places the vertex where that row lay on the full quad, so trimming does not move or
      // stretch the clouds. With rows at 0.25 and 0.75, say, the band would run from y -7.5 to 7.5
      // instead of -15 to 15.
      m->vertices()[i].y = (v - 0.5f) * height;
    }
    // The vertices have moved, so the bounds copied from the full quad no longer fit.
    m->RecalculateBounds();
    return m;
  });
  auto* quad = clouds->AddComponent<engine::MeshRenderer>(band, cloudMat);
  quad->sharedMaterial->doubleSided = true;
  auto* drift = clouds->AddComponent<MaterialOffsetChange>();
  drift->Xaxis = true;
  drift->scrollSpeed = 0.01f;
}

// Out of sight (and of the pointer's way) while the welcome gift's page is up.
class AfterWelcomeGift : public engine::Component {
 public:
  // The size to return to once the gift page is closed. It has to match the object's own scale:
  // the upright menu enlarges its bonus panel to 1.45, and the default of one would shrink it
  // back.
  Vector3 shownScale = Vector3::one();
  void Update() override {
    // Checked every frame, and both tests matter: there may be no gift page at all, or one that
    // exists but is not active. In either case the object is shown.
    bool giftOpen =
        WelcomeGiftPage::instance && WelcomeGiftPage::instance->gameObject()->activeInHierarchy();
    Vector3 want = giftOpen ? Vector3::zero() : shownScale;
    // Hidden by scale and not by deactivating, so this component keeps updating and can bring the
    // object back. It also means any other change to the object's scale is undone on the next
    // frame.
    if (transform()->localScale() != want) transform()->setLocalScale(want);
  }
};

// Handed to every page builder. The menu must be set before the first of them runs, since they
// write to it directly while building.
struct MenuRefs {
  Ref<MenuHandler> menu;
};

// A button that reports its own name to the menu.
engine::Button* MenuButton(const std::string& name, GameObject* parent, const std::string& label,
                           Vector2 anchor, Vector2 pos, Vector2 size, Color color,
                           const MenuRefs& refs, int fontSize = 30) {
  // The name serves twice, as the object's name and as the text the press reports, so renaming a
  // button here also changes what the menu handler receives.
  return W::TextButton(name, parent, label, anchor, pos, size, color, W::Reports(refs.menu, name),
                       fontSize);
}

engine::Button* MenuIconButton(const std::string& name, GameObject* parent,
                               const std::shared_ptr<engine::Sprite>& icon, Vector2 anchor,
                               Vector2 pos, float size, Color color, const MenuRefs& refs) {
  return W::IconButton(name, parent, icon, anchor, pos, size, color, W::Reports(refs.menu, name));
}

// For buttons that act through their own handler instead of reporting a name to the menu. Without
// a sound manager or a click source the press is simply silent.
void playClick() {
  if (SoundManager::_instance && SoundManager::_instance->Btn_audioSource)
    SoundManager::_instance->Btn_audioSource->Play();
}

// Coin counter at the top left of a page; its text joins the menu's counters.
void TopCoins(GameObject* page, MenuHandler* menu) {
  engine::Text* coins = W::CoinCounter("Coins", page, kTopLeft, {24, -22});
  // The counter returns its text, but the text's parent holds the whole display, so it is the
  // parent that slides in.
  W::Animate(coins->transform()->parent()->gameObject(), e_EffectType::Slide, 0.0f,
             e_SlideFrom::Up);
  // Pages have separate counters, and each one must join this list, or it would be left out when
  // the menu writes the total to them.
  menu->Text_TotalCash.push_back(coins);
}

// A centred card with a title, used by the smaller pages.
GameObject* Card(GameObject* page, const std::string& title, Vector2 size, float delay = 0.0f) {
  // Low enough that the title band on its top edge stays inside the screen.
  engine::Image* panel = W::Panel("Card", page, kCenter, {0, -24}, size, S::kPanel);
  W::Animate(panel, e_EffectType::Scale, delay, e_SlideFrom::None);
  engine::Image* band =
      W::Panel("TitleBand", panel->gameObject(), kTop, {0, 30}, {size.x * 0.7f, 76}, S::kBlue);
  // The returned object is the panel, so callers place their content relative to the card. The
  // band takes 70% of the width: 448 on a 640 card.
  W::Caption(band->gameObject(), title, 36, S::kWhite);
  return panel->gameObject();
}

// The main page is laid out for the screen's shape when the menu is built: a phone held
// upright gets a column of big buttons instead of the landscape rows.
bool TallScreen() {
  // Read while the page is being built, so turning the device later does not rearrange a finished
  // page. A square screen gets the landscape layout.
  return engine::Screen::height() > engine::Screen::width();
}

GameObject* BuildMainPage(GameObject* canvas, const MenuRefs& refs) {
  const bool tall = TallScreen();
  GameObject* page = W::Page("Page_Menu", canvas);
  TopCoins(page, refs.menu);
  // Looks the counter up by the name TopCoins gave it, so the two strings must match.
  if (tall) page->transform()->Find("Coins")->setLocalScale(Vector3(1.5f, 1.5f, 1));

  // Sound toggle at the top right: the picture shows the state the game is in.
  Ref<MenuHandler> menu = refs.menu;
  // One size for both corner buttons; the settings button's position below is worked out from it.
  const float corner = tall ? 108.0f : 72.0f;
  engine::Button* sound = W::IconButton("Btn_Sound", page, UiIcons::SoundOn(), kTopRight,
                                        {-24, -22}, corner, S::kBlue, [menu] {
                                          playClick();
                                          if (!menu) return;
                                          // Runs before the status is read, so the choice between
                                          // on and off uses the value as it stands after this
                                          // call.
                                          menu->SoundCheck();
                                          if (MyGamePrefs::_iSoundStatus == 1)
                                            menu->SoundOff();
                                          else
                                            menu->SoundOn();
                                        });
  W::Animate(sound, e_EffectType::Slide, 0.05f, e_SlideFrom::Up);
  // Relies on the icon being the button's first child. The menu needs this image and the two
  // sprites below to change the picture with the state.
  refs.menu->im_Sound =
      sound->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
  refs.menu->spr_SoundOn = UiIcons::SoundOn();
  refs.menu->spr_SoundOff = UiIcons::SoundOff();
  // The offset leaves 16 units beside the sound button: in landscape 24 + 72 + 16 = 112, which is
  // 40 + 72. Upright it comes to 148.
  auto* settings = MenuIconButton("Btn_Settings", page, MenuArt::Gear(), kTopRight,
                                  {-40 - corner, -22}, corner, S::kBlue, refs);
  W::Animate(settings, e_EffectType::Slide, 0.1f, e_SlideFrom::Up);

  engine::Text* title =
      tall ? W::Label("Title", page, "RING RIDER", 128, S::kWhite, kTop, {0, -230}, {1200, 160},
                      true)
           : W::Label("Title", page, "RING RIDER", 96, S::kWhite, kTop, {0, -96}, {900, 120}, true);
  W::TitleRim(title);
  W::Animate(title, e_EffectType::Slide, 0.05f, e_SlideFrom::Up, 0.45f);

  // The page transition scales the holder, so the button's own attention pulse keeps
  // running across page changes instead of being replaced by them.
  const Vector2 playSize = tall ? Vector2(640, 200) : Vector2(380, 120);
  GameObject* playHolder =
      W::Node("PlayHolder", page, kCenter, {0, tall ? 230.0f : 10.0f}, playSize);
  W::Animate(playHolder, e_EffectType::Scale, 0.15f, e_SlideFrom::None, 0.4f);
  // Sits at the centre of the holder with the same size, so the holder's entry animation and the
  // button's pulse scale two different objects and multiply instead of competing.
  engine::Button* play = MenuButton("Btn_Play", playHolder, "PLAY", kCenter, {0, 0}, playSize,
                                    S::kPlay, refs, tall ? 92 : 56);
  play->gameObject()->AddComponent<ButtonHighLightScript>()->delayTime = 2.0f;

  struct Entry {
    const char* name;
    const char* label;
    Color color;
  };
  // The first string is what the menu handler receives, the second what the player reads; only the
  // second can be reworded freely.
  const Entry row[] = {{"Btn_Upgrade", "GARAGE", S::kAction},
                       {"Btn_Store", "STORE", S::kBlue},
                       {"Btn_FreeCash", "FREE COINS", S::kGold}};
  // In landscape the buttons stand at x -270, 0 and 270 and are 250 wide, leaving gaps of 20.
  // Upright they stand at y -50, -220 and -390 and are 130 high, leaving gaps of 40.
  for (int i = 0; i < 3; ++i) {
    // A row under PLAY, or upright a column of thumb-sized buttons.
    Vector2 at = tall ? Vector2(0, -50.0f - 170.0f * i) : Vector2((i - 1) * 270.0f, -130);
    Vector2 size = tall ? Vector2(560, 130) : Vector2(250, 80);
    auto* b = MenuButton(row[i].name, page, row[i].label, kCenter, at, size, row[i].color, refs,
                         tall ? 46 : 28);
    // Each button starts 0.06 after the one before: 0.25, 0.31, 0.37.
    W::Animate(b, e_EffectType::Scale, 0.25f + 0.06f * i, e_SlideFrom::None);
  }
  // Opens the rate pop-up, and stays off once the player has rated.
  const Vector2 cornerSize = tall ? Vector2(300, 96) : Vector2(200, 64);
  // No click handler is passed here; the behaviour comes with the RateBtnHandler component added
  // next.
  auto* rate = W::TextButton("Btn_Rate", page, "RATE US", {0, 0}, {24, 24}, cornerSize,
                             Color::Hex(0x8e5bd6), nullptr, tall ? 34 : 24);
  rate->gameObject()->AddComponent<RateBtnHandler>();
  W::Animate(rate, e_EffectType::Slide, 0.3f, e_SlideFrom::Down);
  auto* more = MenuButton("Btn_MG", page, "MORE GAMES", {1, 0}, {-24, 24},
                          tall ? Vector2(330, 96) : Vector2(220, 64), Color::Hex(0x4b5d73), refs,
                          tall ? 34 : 24);
  W::Animate(more, e_EffectType::Slide, 0.3f, e_SlideFrom::Down);
  // Over plain ground, clear of the title, the buttons, the ring and the trees: above the
  // corner button, or upright beside the column.
  GameObject* cardSpot = tall ? W::Node("MoreGamesSpot", page, {1, 0.5f}, {-24, -170}, {210, 250})
                              : W::Node("MoreGamesSpot", page, {1, 0}, {-24, 100}, {210, 250});
  // In landscape the card shrinks to about 176 by 210. The corner button below reaches up to 24 +
  // 64 = 88, so a spot starting at 100 leaves 12 units between them.
  cardSpot->transform()->setLocalScale(tall ? Vector3::one() : Vector3(0.84f, 0.84f, 1));
  BuildMoreGamesCard(cardSpot, kCenter, {0, 0}, false);

  // The menu's own bonus waits on the main menu until it is collected. It is not the
  // welcome gift, which comes first on its own page: it shows only once that is claimed.
  if (engine::PlayerPrefs::GetInt(MyGamePrefs::WelcomeBonus, 0) != 1) {
    // Sized so the line ends before the button, and the panel fits between the corner
    // buttons on a 4:3 screen as well.
    engine::Image* gift =
        W::Panel("MenuBonus", page, kBottom, {0, tall ? 170.0f : 24.0f}, {600, 88}, S::kPanelDark);
    // Has to come before AfterWelcomeGift is added below, which takes the panel's scale at that
    // moment as the size to restore.
    if (tall) gift->transform()->setLocalScale(Vector3(1.45f, 1.45f, 1));
    W::Picture("CoinIcon", gift->gameObject(), UiIcons::Coin(), {0, 0.5f}, {14, 0}, {60, 60});
    // The text area ends at 82 + 360 = 442, exactly where the button begins: 600 - 14 - 144 = 442.
    // Widening either one means widening the panel. A line too long for its box runs on instead of
    // wrapping.
    W::Label("Text", gift->gameObject(), "Starter bonus: +500 coins!", 22, S::kGold, {0, 0.5f},
             {82, 0}, {360, 60}, true)
        ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    // The handler keeps references it can test, so a press does nothing to a menu or panel that is
    // gone.
    Ref<GameObject> giftRef = gift->gameObject();
    W::TextButton(
        "Btn_Collect", gift->gameObject(), "COLLECT", {1, 0.5f}, {-14, 0}, {144, 60}, S::kPlay,
        [menu, giftRef] {
          // The menu hears of the collection first, then the panel goes. It is deactivated rather
          // than scaled, so the component that hides it behind the gift page has no part in this.
          if (menu) menu->OnBtnClick("Btn_Collect");
          if (giftRef) giftRef->SetActive(false);
        },
        24);
    W::Animate(gift, e_EffectType::Slide, 0.4f, e_SlideFrom::Down);
    gift->gameObject()->AddComponent<AfterWelcomeGift>()->shownScale =
        gift->transform()->localScale();
  }
  return page;
}

// ON and OFF read apart at a glance: green for on, grey for off.
Color SwitchColour(bool on) {
  return on ? S::kPlay : Color::Hex(0x8a97a6);
}

// A settings row: its label on the left, its control on the right, on the row's centre
// line.
void RowLabel(GameObject* card, const std::string& name, const std::string& label, float y) {
  // Label and control are both 66 high and hang from the card's top edge at the same y, which is
  // what keeps them on one line.
  W::Label(name + "Label", card, label, 30, S::kInk, {0, 1}, {60, y}, {320, 66}, true)->alignment =
      engine::TextAnchor::MiddleLeft;
}

// A setting that is on or off: a button that shows the state and flips it.
void SwitchRow(GameObject* card, const std::string& name, const std::string& label, float y,
               StoredInt& setting) {
  RowLabel(card, name, label, y);
  // Only 1 counts as on. Any other stored value reads as OFF, and the next press turns it into 1.
  // The setting is held by reference here and in the listener, so it must outlive the button.
  auto state = [&setting] { return setting == 1 ? std::string("ON") : std::string("OFF"); };
  engine::Button* b = W::TextButton("Btn_" + name, card, state(), {1, 1}, {-60, y}, {200, 66},
                                    SwitchColour(setting == 1), nullptr, 26);
  // Relies on the caption being the button's first child.
  Ref<engine::Text> text = b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  Ref<engine::Button> self(b);
  // Added after the button is made, because the listener needs a reference to the button itself to
  // recolour it.
  b->onClick.AddListener([text, state, self, &setting] {
    playClick();
    // The setting changes first, since the text and the colour below are both worked out from its
    // new value.
    setting = setting == 1 ? 0 : 1;
    if (text) text->text = state();
    if (self) W::Recolour(self.get(), SwitchColour(setting == 1));
  });
}

GameObject* BuildSettingsPage(GameObject* canvas, const MenuRefs& refs) {
  GameObject* page = W::Page("Page_Settings", canvas);
  // The menu behind is dimmed: the card is the page.
  auto* dim = W::Fill("Dim", page)->AddComponent<engine::Image>();
  // Made before the card, so it lies between the menu and the card and does not darken the card
  // itself.
  dim->color = Color(0.02f, 0.05f, 0.1f, 0.45f);
  // The layer is only for show and takes no part in catching presses.
  dim->raycastTarget = false;
  GameObject* card = Card(page, "SETTINGS", {640, 590});
  Ref<MenuHandler> menu = refs.menu;
  // Rows are 66 high, so a step of 82 leaves 16 between them. The five rows start at 78, 160, 242,
  // 324 and 406 below the card's top; the last ends at 472, and the footer buttons begin at 496. A
  // sixth row needs a taller card.
  const float step = 82.0f;
  float y = -78.0f;

  RowLabel(card, "Sound", "Sound", y);
  engine::Button* on = W::TextButton("Btn_SoundOn", card, "ON", {1, 1}, {-60, y}, {200, 66},
                                     SwitchColour(true), [menu] {
                                       playClick();
                                       if (!menu) return;
                                       menu->SoundCheck();
                                       menu->SoundOn();
                                     });
  engine::Button* off = W::TextButton("Btn_SoundOff", card, "OFF", {1, 1}, {-60, y}, {200, 66},
                                      SwitchColour(false), [menu] {
                                        playClick();
                                        if (!menu) return;
                                        menu->SoundCheck();
                                        menu->SoundOff();
                                      });
  // The two sound buttons lie on the same spot, and the menu gets hold of both, as they cannot
  // usefully be seen together.
  refs.menu->Btn_SoundOn = on;
  refs.menu->Btn_SoundOff = off;

  // Buttons on the screen or tilting: a choice only a phone has. A desktop has its
  // touch pedals instead.
  y -= step;
  if (engine::Application::platform == engine::RuntimePlatform::Android) {
    RowLabel(card, "Controls", "Steering", y);
    auto controlsText = [] {
      // 1 means buttons; every other value is shown as tilt.
      return MyGamePrefs::_iControlls == 1 ? std::string("BUTTONS") : std::string("TILT");
    };
    engine::Button* controls = W::TextButton("Btn_Controls", card, controlsText(), {1, 1}, {-60, y},
                                             {200, 66}, S::kBlue, nullptr, 26);
    Ref<engine::Text> controlsLabel =
        controls->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    controls->onClick.AddListener([controlsLabel, controlsText] {
      playClick();
      MyGamePrefs::ToggleControlls();
      // The text is read again after the toggle, so it shows the stored choice and not a guess at
      // it.
      if (controlsLabel) controlsLabel->text = controlsText();
    });
  } else {
    // Touch pedals on a desktop screen: off by default, a touch of the screen shows them.
    SwitchRow(card, "Pedals", "Touch pedals", y, MyGamePrefs::_iOnScreenControls);
  }
  y -= step;
  RowLabel(card, "Keys", "Keys and pad", y);
  W::TextButton(
      "Btn_KeyBindings", card, "CHANGE", {1, 1}, {-60, y}, {200, 66}, S::kAction,
      [] {
        // Looked up at the press and not captured, because BuildMenuScene builds the controls page
        // after this one.
        if (ControlsPage::_instance) ControlsPage::_instance->Open();
      },
      26);
  y -= step;
  SwitchRow(card, "Ghost", "Best ride ghost", y, MyGamePrefs::_iGhostRide);

  y -= step;
  RowLabel(card, "Account", "Account", y);
  engine::Button* login = W::TextButton(
      "Btn_FBLogin", card, "LOG IN", {1, 1}, {-60, y}, {200, 66}, S::kBlue,
      [] {
        playClick();
        // The caption is left alone here: LoginLabel, added below, changes it once the service
        // reports the new state.
        if (FacebookController::instance) FacebookController::instance->FBLogIn();
      },
      26);
  login->gameObject()->AddComponent<LoginLabel>()->label =
      login->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();

  MenuButton("Btn_Policy", card, "PRIVACY POLICY", {0.5f, 0}, {-120, 30}, {250, 64},
             Color::Hex(0x4b5d73), refs, 22);
  // Has the same name as the back buttons of the other pages, so the menu gets one and the same
  // message from all of them.
  MenuButton("Btn_Home", card, "BACK", {0.5f, 0}, {150, 30}, {200, 64}, S::kAction, refs, 26);
  return page;
}

// The store and the free-coins page both trade a video for coins.
GameObject* BuildCoinPage(GameObject* canvas, const char* pageName, const char* title,
                          const char* pitch, const MenuRefs& refs) {
  GameObject* page = W::Page(pageName, canvas);
  TopCoins(page, refs.menu);
  GameObject* card = Card(page, title, {640, 440});
  W::CoinAmount("Offer", card, "+1000", {0, 62}, 110, 64, Color::Hex(0xe09a1f));
  W::Label("Pitch", card, pitch, 24, S::kInk, kCenter, {0, -40}, {520, 60});
  // Both pages that use this builder report the same name, so the message alone does not tell
  // which of them the player was on.
  auto* watch = W::VideoButton("WatchVideo", card, "WATCH VIDEO", kBottom, {-110, 40}, {280, 76},
                               S::kPlay, W::Reports(refs.menu, std::string("WatchVideo")), 28);
  watch->gameObject()->AddComponent<ButtonHighLightScript>();
  MenuButton("Btn_Home", card, "BACK", kBottom, {160, 40}, {180, 76}, S::kAction, refs, 26);
  return page;
}

// Each level gets a button with two full-size covers on it, one for locked and one for unreadable.
// The cards go to the scroller and the covers to the selection handler, which share the scroll bar
// made near the end.
GameObject* BuildLevelPage(GameObject* canvas, const MenuRefs& refs) {
  GameObject* page = W::Page("Page_LevelSelection", canvas);
  LevelSelectionHandler* lsh = page->AddComponent<LevelSelectionHandler>();

  TopCoins(page, refs.menu);
  engine::Text* title =
      W::Label("Title", page, "SELECT LEVEL", 60, S::kWhite, kTop, {0, -30}, {700, 80}, true);
  W::TitleRim(title);
  W::Animate(title, e_EffectType::Slide, 0.0f, e_SlideFrom::Up);
  auto* back =
      MenuButton("Btn_Home", page, "BACK", {1, 1}, {-24, -22}, {170, 64}, S::kAction, refs, 26);
  W::Animate(back, e_EffectType::Slide, 0.05f, e_SlideFrom::Up);

  // The row of cards inside a clipped window; the scroll bar below moves it. The list
  // sizes the window for the screen and places the cards along the row.
  engine::Image* frame = W::Panel("ListFrame", page, kCenter, {0, -10}, {1068, 360},
                                  Color(0.08f, 0.16f, 0.26f, 0.94f));
  W::Animate(frame, e_EffectType::Scale, 0.05f, e_SlideFrom::None);
  GameObject* viewport = W::Fill("Viewport", frame->gameObject(), 14);
  viewport->AddComponent<engine::RectMask2D>();
  auto* dragArea = viewport->AddComponent<engine::Image>();
  // Fully transparent: the image is there to give the clipped window an area for the pointer,
  // including the gaps between cards.
  dragArea->color = Color(1, 1, 1, 0);
  // The labels and both covers take their width from this, so a card can be resized in one place.
  const float cardW = 186;
  GameObject* content = W::Node("Content", viewport, {0, 0.5f}, {0, 0}, {4000, 320});
  std::vector<Ref<engine::RectTransform>> cards;

  // Levels count from 1 and the lists filled here from 0, so level n is at index n - 1 in the
  // cards, the locks and the broken covers. Skipping an entry for one level would shift all that
  // follow.
  for (int n = 1; n <= MyGamePrefs::kLevelCount; ++n) {
    bool forest = MyGamePrefs::SceneForLevel(n) == SceneNames::kForest;
    Ref<LevelSelectionHandler> handler = lsh;
    // All cards are created at the same point; the scroller spreads them along the row later. The
    // level number is copied into the handler, so each card keeps its own.
    engine::Button* card =
        W::TextButton("Btn_Level" + std::to_string(n), content, "", {0, 0.5f}, {0, 0}, {cardW, 290},
                      forest ? S::kForest : S::kSnow, [handler, n] {
                        if (handler) handler->SelectLevel(n);
                      });
    GameObject* c = card->gameObject();
    cards.emplace_back(W::Rect(c));
    W::Label("Number", c, std::to_string(n), 88, S::kWhite, kCenter, {0, 40}, {cardW, 110}, true);
    W::Label("World", c, forest ? "FOREST" : "SNOW", 22, Color(1, 1, 1, 0.85f), kBottom, {0, 100},
             {cardW, 30}, true);
    // The best ride: its stars, lit as earned, and its time.
    int stars = BestTimes::Stars(n);
    // With two stars earned, k = 0 and 1 are gold and k = 2 stays faint; the three sit at x -36, 0
    // and 36. They are set while the card is built and not touched again here.
    for (int k = 0; k < 3; ++k)
      W::Picture("Star" + std::to_string(k + 1), c, MenuArt::Star(), kBottom, {(k - 1) * 36.0f, 58},
                 {32, 32}, k < stars ? S::kGold : Color(1, 1, 1, 0.22f));
    float best = BestTimes::Best(n);
    // A best time of zero or less means there is none to show, and the label stays empty.
    W::Label("Best", c, best > 0.0f ? BestTimes::Format(best) : "", 20, Color(1, 1, 1, 0.9f),
             kBottom, {0, 22}, {cardW, 28}, true);
    W::Label("Caption", c, "LEVEL", 20, Color(1, 1, 1, 0.75f), kTop, {0, -18}, {cardW, 30}, true);
    // Opaque, so nothing of the open card shows through; it says which level waits
    // behind the padlock, in which world, and what opens it.
    Color base = forest ? S::kForest : S::kSnow;
    // Comes after the card's own labels and has the card's full size, so it covers them. The
    // world's colour is cut to 35% but keeps full opacity.
    engine::Image* lock =
        W::Panel("Lock", c, kCenter, {0, 0}, {cardW, 290},
                 Color(base.r * 0.35f, base.g * 0.35f, base.b * 0.35f, 1.0f), false);
    W::Label("LockCaption", lock->gameObject(), "LEVEL " + std::to_string(n), 20,
             Color(1, 1, 1, 0.6f), kTop, {0, -18}, {cardW, 30}, true);
    W::Picture("LockIcon", lock->gameObject(), MenuArt::Lock(), kCenter, {0, 26}, {84, 84});
    W::Label("LockWorld", lock->gameObject(), forest ? "FOREST" : "SNOW", 22,
             Color::Lerp(base, Color::white(), 0.55f), kBottom, {0, 92}, {cardW, 30}, true);
    W::Label("LockHint", lock->gameObject(), "Finish level " + std::to_string(n - 1), 18,
             Color(1, 1, 1, 0.7f), kBottom, {0, 26}, {cardW - 16, 28}, true);
    // Level 1 gets a lock as well, which keeps the list in step with the level numbers; the
    // handler decides which locks show.
    lsh->mg_LockImage.push_back(lock->gameObject());
    // Over a level whose file cannot be read: the card names the file to mend.
    engine::Image* broken = W::Panel("Broken", c, kCenter, {0, 0}, {cardW, 290},
                                     Color(0.32f, 0.08f, 0.1f, 1.0f), false);
    // This cover is added after the lock, so it also hides the padlock when both are on.
    W::Label("BrokenTitle", broken->gameObject(), "CANNOT\nBE PLAYED", 26, S::kWhite, kCenter,
             {0, 30}, {cardW, 80}, true);
    W::Label("BrokenFile", broken->gameObject(), LevelFilePath(n).filename().string(), 18,
             Color(1, 1, 1, 0.8f), kBottom, {0, 60}, {cardW, 28});
    W::Label("BrokenCaption", broken->gameObject(), "LEVEL " + std::to_string(n), 20,
             Color(1, 1, 1, 0.55f), kBottom, {0, 28}, {cardW, 30}, true);
    // Hidden from the start; the handler has the list and the check below to decide which ones to
    // show.
    broken->gameObject()->SetActive(false);
    lsh->brokenImages.push_back(broken->gameObject());
  }
  // Tells the handler what is wrong with a level: empty text when it loads, otherwise the loader's
  // message. Each call loads the level again and drops the result, so it is not something to call
  // every frame.
  lsh->levelProblem = [](int level) {
    std::string error;
    return LoadLevel(level, error) ? std::string() : error;
  };

  GameObject* barObj = W::Node("LevelScrollbar", page, kCenter, {0, -222}, {900, 26});
  auto* barImg = barObj->AddComponent<engine::Image>();
  barImg->sprite = engine::Sprite::RoundedRect();
  barImg->type = engine::Image::Type::Sliced;
  barImg->color = Color(0.05f, 0.1f, 0.18f, 0.45f);
  // The handle sits in an area 3 units inside the bar, so a rim of the dark track stays visible
  // around it.
  GameObject* area = W::Fill("SlidingArea", barObj, 3);
  GameObject* handle = W::Fill("Handle", area);
  auto* handleImg = handle->AddComponent<engine::Image>();
  handleImg->sprite = engine::Sprite::RoundedRect();
  handleImg->type = engine::Image::Type::Sliced;
  handleImg->color = S::kGold;
  auto* scrollbar = barObj->AddComponent<engine::Scrollbar>();
  // The handle's rectangle and image must exist before this point; the scroll bar moves the one
  // and tints the other.
  scrollbar->handleRect = handle->GetComponent<engine::RectTransform>();
  scrollbar->targetGraphic = handleImg;
  W::Animate(barObj, e_EffectType::Scale, 0.1f, e_SlideFrom::None);
  // The selection handler and the list scroller below get the same scroll bar, so a change made
  // through one is seen by the other.
  lsh->scroll = scrollbar;

  auto* scroller = viewport->AddComponent<LevelListScroller>();
  scroller->scrollbar = scrollbar;
  scroller->viewport = viewport->GetComponent<engine::RectTransform>();
  scroller->content = content->GetComponent<engine::RectTransform>();
  scroller->frame = frame->rectTransform();
  scroller->bar = barObj->GetComponent<engine::RectTransform>();
  // Hands the whole list over, so the local one must not be used after this line. Its order is the
  // level order.
  scroller->cards = std::move(cards);
  return page;
}

GameObject* BuildRatePage(GameObject* canvas, const MenuRefs& refs) {
  GameObject* page = W::Page("Page_Rate", canvas);
  GameObject* card = Card(page, "RATE US", {640, 420});
  W::Label("Question", card, "Enjoying Ring Rider?", 34, S::kInk, kCenter, {0, 70}, {560, 50},
           true);
  // Five stars 72 wide at x -160 to 160 in steps of 80, leaving 8 between them. They are pictures
  // and take no press; the answer comes from the two buttons below.
  for (int i = 0; i < 5; ++i)
    W::Picture("Star" + std::to_string(i + 1), card, MenuArt::Star(), kCenter,
               {(i - 2) * 80.0f, -10}, {72, 72});
  MenuButton("Btn_RateYes", card, "RATE 5 STARS", kBottom, {-120, 36}, {260, 72}, S::kPlay, refs,
             26);
  MenuButton("Btn_RateNo", card, "NOT NOW", kBottom, {150, 36}, {200, 72}, Color::Hex(0x4b5d73),
             refs, 26);
  return page;
}

GameObject* BuildThanksPage(GameObject* canvas, const MenuRefs& refs) {
  GameObject* page = W::Page("Page_RateThanks", canvas);
  GameObject* card = Card(page, "THANK YOU!", {640, 360});
  W::Label("Text", card, "Your rating helps us make\nRing Rider even better.", 30, S::kInk, kCenter,
           {0, 30}, {560, 100});
  // Closes the page through the shared back message, so the menu needs no separate case for this
  // button.
  MenuButton("Btn_Home", card, "OK", kBottom, {0, 36}, {220, 72}, S::kPlay, refs, 28);
  return page;
}

}  // namespace

void EnsureSoundManager() {
  // Building the menu again adds no second set of sources while a manager is registered.
  if (SoundManager::_instance) return;
  GameObject* obj = GameObject::Create("SoundManager");
  // Makes one source for a clip name; the library decides from that same name whether it loops, so
  // the music and the short effects need no separate code.
  auto source = [obj](const char* clip, float volume) {
    auto* s = obj->AddComponent<engine::AudioSource>();
    s->clip = SoundLibrary::Get(clip);
    s->volume = volume;
    s->loop = SoundLibrary::IsLoop(clip);
    // Keeps the sources quiet until something plays them; otherwise both music tracks and the
    // effects could start together.
    s->playOnAwake = false;
    return s;
  };
  auto* lf = source("jingle_lose", 0.9f);
  auto* lc = source("jingle_win", 0.9f);
  auto* btn = source("button_click", 0.8f);
  auto* menu = source("music_menu", 0.5f);
  auto* cp = source("checkpoint", 0.9f);
  auto* ride = source("music_ride", 0.4f);
  auto* timer = source("timer_beep", 0.8f);
  // The manager's fields are filled only after this call returns, so nothing it does while being
  // added can use the sources.
  auto* sm = obj->AddComponent<SoundManager>();
  sm->LF_audioSource = lf;
  sm->LC_audioSource = lc;
  sm->Btn_audioSource = btn;
  sm->Menu_audioSource = menu;
  sm->CP_audioSource = cp;
  sm->InGame_audioSource = ride;
  sm->Timer_audioSource = timer;
}

void BuildMenuScene() {
  // Done before the pages, whose buttons look for the sound manager when pressed.
  EnsureSoundManager();
  BuildBackdrop();
  GameObject* canvas = W::Canvas("MenuCanvas");
  GameObject* handlers = GameObject::Create("UI_Handler", canvas->transform());
  W::Rect(handlers);
  MenuRefs refs;
  // Must be in place before any page is built: the builders write into it and bind their buttons
  // to it.
  refs.menu = handlers->AddComponent<MenuHandler>();
  UI_Handler* ui = handlers->AddComponent<UI_Handler>();

  // Nine slots, of which seven are filled below. The others stay empty, which is why the loop at
  // the end tests each page before scaling it. A page index of 9 or more needs a larger list.
  ui->mg_UIObjs.resize(9);
  ui->mg_UIObjs[MenuPages::kMainMenu] = BuildMainPage(canvas, refs);
  ui->mg_UIObjs[MenuPages::kSettings] = BuildSettingsPage(canvas, refs);
  ui->mg_UIObjs[MenuPages::kStore] = BuildCoinPage(
      canvas, "Page_Store", "STORE", "Watch a short video\nand the coins are yours.", refs);
  ui->mg_UIObjs[MenuPages::kFreeCoins] = BuildCoinPage(
      canvas, "Page_FreeCoins", "FREE COINS", "Free coins for every\nvideo you watch.", refs);
  ui->mg_UIObjs[MenuPages::kLevelSelection] = BuildLevelPage(canvas, refs);
  ui->mg_UIObjs[MenuPages::kRate] = BuildRatePage(canvas, refs);
  ui->mg_UIObjs[MenuPages::kRateThanks] = BuildThanksPage(canvas, refs);
  // Built on the same canvas but kept out of the page list, so the loop below does not touch it;
  // it is opened through its own instance.
  ControlsPage::Build(canvas);
  // Nothing shows until the switcher picks the page, so no page flashes in the first frame.
  for (auto& page : ui->mg_UIObjs)
    if (page) page->transform()->setLocalScale(Vector3::zero());
}

void RegisterMenuScene() {
  // Index 1 puts the menu between the launch scene at 0 and the loading scene at 2; each index
  // must stay unique.
  engine::SceneManager::Register(SceneNames::kMenu, 1, BuildMenuScene);
}

}  // namespace rr
