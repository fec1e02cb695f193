/*
 * Builds the whole ride HUD in code: the play area with its gauges and pedals, then the pause,
 * complete, fail and revive pages, all on one canvas. Builder's small helpers make nodes, panels,
 * texts and buttons, and the build methods put them together and store the parts that change in
 * InGameUIHandler, TimeTrial, RevivePage and HudRefs. A button sends its name to
 * InGameUIHandler::OnBtnClick unless it was given a click of its own. The play area has to come
 * before the pause page, which looks up the gauges in it. BuildSoundManager stands apart and sets
 * up the audio sources.
 */
#include "src/scenes/hud_builder.h"

#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/tween/easing.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "src/bike/bike_camera.h"
#include "src/content/sound_library.h"
#include "src/game/in_game_ui_handler.h"
#include "src/game/next_ring_marker.h"
#include "src/game/revive_page.h"
#include "src/game/sound_manager.h"
#include "src/game/time_trial.h"
#include "src/game/timer_handler.h"
#include "src/game/touch_pedals.h"
#include "src/menus/menu_art.h"
#include "src/scenes/promotion_pages.h"
#include "src/ui/hide_while_shown.h"
#include "src/ui/page_anim_handler.h"
#include "src/ui/text_pulse.h"
#include "src/ui/tween_handler.h"
#include "src/ui/ui_icons.h"

namespace rr {

using engine::Button;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;

// Gives null for a name that was never built. Several pages use the same name, and the map keeps
// the last one built: "Btn_Home" is made for the pause, complete and fail pages in that order, so
// this returns the fail page's button.
engine::Button* HudRefs::button(const std::string& name) const {
  auto it = buttons.find(name);
  return it == buttons.end() ? nullptr : it->second.get();
}

namespace {

// One palette for every page of the ride.
const Color kPanel = Color::Hex(0x16202E, 0.92f);
const Color kPanelLight = Color::Hex(0x24344A, 0.95f);
const Color kGreen = Color::Hex(0x2EBF6A);
const Color kOrange = Color::Hex(0xFF8A1F);
const Color kBlue = Color::Hex(0x2F8FD8);
const Color kRed = Color::Hex(0xE0473A);
const Color kGold = Color::Hex(0xFFC83D);
const Color kPurple = Color::Hex(0x8E5BD6);
const Color kWhite = Color::white();
// The alpha is used twice: as the backdrop's own and as the value page() has it fade to.
const Color kDim = Color(0.02f, 0.04f, 0.08f, 0.62f);
// The colour of the ring that is due, on the markers that lead to it.
const Color kRingNext = Color::Hex(0x38FF7A);

// Anchors by name, so a layout line reads like where the thing sits.
const Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCenter{0.5f, 0.5f},
    kBottomLeft{0, 0}, kBottomRight{1, 0};

// Carries the two things the build methods share: the references handed back at the end and the
// handler that the parts are hooked to. `hud` must be set before the first build method runs,
// since they write to its fields and button() captures it.
struct Builder {
  HudRefs refs;
  InGameUIHandler* hud = nullptr;

  // Pins a node to one anchor point and reuses a RectTransform that is already there. Without a
  // pivot the anchor serves as pivot too, so {24, -24} at kTopLeft puts the node's top left corner
  // 24 in from both edges. Only a negative pivot.x counts as "not given".
  static RectTransform* place(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size,
                              Vector2 pivot = {-1, -1}) {
    auto* r = go->GetComponent<RectTransform>();
    if (!r) r = go->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot.x < 0 ? anchor : pivot;
    r->sizeDelta = size;
    r->setAnchoredPosition(pos);
    return r;
  }
  static GameObject* node(Transform* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
  }
  static GameObject* stretch(Transform* parent, const std::string& name) {
    GameObject* go = node(parent, name);
    go->GetComponent<RectTransform>()->anchorMin = {0, 0};
    go->GetComponent<RectTransform>()->anchorMax = {1, 1};
    go->GetComponent<RectTransform>()->StretchToParent();
    return go;
  }
  // A rounded panel with the light drop shadow of every card in the game.
  static Image* panel(GameObject* go, Color c, float cornerScale = 1.0f) {
    auto* img = go->AddComponent<Image>();
    img->sprite = engine::Sprite::RoundedRect();
    img->type = Image::Type::Sliced;
    img->pixelsPerUnitMultiplier = cornerScale;
    img->color = c;
    auto* sh = go->AddComponent<engine::Shadow>();
    sh->effectColor = Color(0, 0, 0, 0.35f);
    sh->effectDistance = {3, -4};
    return img;
  }
  static Image* icon(Transform* parent, const std::string& name,
                     const std::shared_ptr<engine::Sprite>& sprite, Vector2 anchor, Vector2 pos,
                     float size, Color c = kWhite) {
    GameObject* go = node(parent, name);
    // The pivot is the middle whatever the anchor is, so `pos` is where the icon's centre goes.
    place(go, anchor, pos, {size, size}, {0.5f, 0.5f});
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    img->raycastTarget = false;
    img->color = c;
    return img;
  }
  // Labels never take the pointer: the button or panel under them does.
  static Text* write(GameObject* go, const std::string& s, int size, bool bold, Color c,
                     TextAnchor align) {
    auto* t = go->AddComponent<Text>(s);
    t->fontSize = size;
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    t->color = c;
    t->alignment = align;
    t->raycastTarget = false;
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return t;
  }
  static Text* label(Transform* parent, const std::string& name, const std::string& s, int size,
                     bool bold, Color c, TextAnchor align = TextAnchor::MiddleCenter) {
    return write(stretch(parent, name), s, size, bold, c, align);
  }
  static Text* textAt(Transform* parent, const std::string& name, const std::string& s, int size,
                      bool bold, Color c, Vector2 anchor, Vector2 pos, Vector2 box,
                      TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* go = node(parent, name);
    place(go, anchor, pos, box, {0.5f, 0.5f});
    return write(go, s, size, bold, c, align);
  }

  // Makes a captioned panel that reacts to clicks, with `pos` as its centre, and files it in
  // refs.buttons under its name. The name is also the message: without an onClick of its own, a
  // click passes it to the handler, so renaming a button changes what the handler receives.
  Button* button(Transform* parent, const std::string& name, const std::string& caption, Color c,
                 Vector2 anchor, Vector2 pos, Vector2 size, int fontSize = 30,
                 std::function<void()> onClick = nullptr) {
    GameObject* go = node(parent, name);
    place(go, anchor, pos, size, {0.5f, 0.5f});
    Image* bg = panel(go, c, 1.2f);
    auto* b = go->AddComponent<Button>();
    b->targetGraphic = bg;
    b->colors.highlightedColor = Color(1.08f, 1.08f, 1.08f, 1);
    b->colors.pressedColor = Color(0.72f, 0.72f, 0.72f, 1);
    // Callers that want an icon or their own layout pass an empty caption and add the content
    // themselves.
    if (!caption.empty()) label(go->transform(), "Label", caption, fontSize, true, kWhite);
    // A Ref rather than the bare pointer, so that a click can check whether the handler is still
    // there.
    engine::Ref<InGameUIHandler> h(hud);
    if (!onClick)
      onClick = [h, name] {
        if (h) h->OnBtnClick(name);
      };
    b->onClick.AddListener(std::move(onClick));
    refs.buttons[name] = b;
    return b;
  }

  // Grows in with its page after the given delay, so a page's buttons arrive in turn.
  static Button* popIn(Button* b, float delay) {
    anim(b->gameObject(), e_EffectType::Scale, 0.35f, delay);
    return b;
  }

  // Adds a tween to the object and returns it, so the caller can set what has no parameter here,
  // such as the slide's side, the fade's alpha or the loop.
  static TweenHandler* anim(GameObject* go, e_EffectType effect, float time, float delay = 0,
                            Ease ease = Ease::OutBack) {
    auto* t = go->AddComponent<TweenHandler>();
    t->m_EffectType = effect;
    t->mf_Time = time;
    t->mf_Delay = delay;
    t->effectType = ease;
    return t;
  }

  // A coin count: coin icon and a bold number side by side.
  // A coin count; the caption under its right end tells counts with the same icon apart.
  Text* coinChip(Transform* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                 float width = 220, const std::string& caption = "", float captionWidth = 0) {
    // The text returned is a direct child of the chip. topBar relies on that when it takes the
    // text's parent to slide the whole chip.
    GameObject* chip = node(parent, name);
    place(chip, anchor, pos, {width, 60});
    panel(chip, kPanel);
    icon(chip->transform(), "Coin", UiIcons::Coin(), {0, 0.5f}, {34, 0}, 44);
    if (!caption.empty()) {
      // The caption hangs below the chip over the ride, on a dark tab of its width (given,
      // so a headless run need not open the font to measure it) that reads on snow and sky.
      GameObject* tab = node(chip->transform(), "CaptionTab");
      // The tab's middle is 10 below the chip's bottom edge. Being 24 high, it overlaps the chip
      // by 2 and hangs 22 below it.
      place(tab, {1, 0}, {-14, -10}, {captionWidth + 18, 24}, {1, 0.5f});
      textAt(tab->transform(), "Caption", caption, 16, true, kWhite, {0.5f, 0.5f}, {0, 0},
             {captionWidth + 10, 22}, TextAnchor::MiddleCenter);
      panel(tab, kPanel, 0.5f);
    }
    // Keeps the number's left edge at 68, right of the coin, for any width. At 220 the box is 136
    // wide with its centre at 68 + 68 = 136, so it runs from 68 to 204 and leaves 16 at the right.
    return textAt(chip->transform(), "Amount", "0", 32, true, kGold, {0, 0.5f},
                  {68 + (width - 84) * 0.5f, 0}, {width - 84, 50}, TextAnchor::MiddleLeft);
  }

  // A caption on the left and a bold value on the right, with a coin for amounts.
  static Text* row(Transform* card, const std::string& name, const std::string& caption, float y,
                   bool coin) {
    // `y` is the row's top edge, as the pivot follows the anchor. Rows are 52 high, so the steps
    // of 58 used on the complete page leave gaps of 6.
    GameObject* r = node(card, name);
    place(r, kTop, {0, y}, {520, 52});
    panel(r, kPanelLight);
    textAt(r->transform(), "Caption", caption, 26, false, Color(0.8f, 0.86f, 0.95f, 1), {0, 0.5f},
           {130, 0}, {220, 50}, TextAnchor::MiddleLeft);
    if (coin) icon(r->transform(), "Coin", UiIcons::Coin(), {1, 0.5f}, {-36, 0}, 40);
    // The value's right edge is 60 in from the row's, coin or not, so the numbers of all rows line
    // up. The coin's left edge is at 56, which leaves 4 between them.
    return textAt(r->transform(), "Value", "0", 34, true, kWhite, {1, 0.5f}, {-160, 0}, {200, 50},
                  TextAnchor::MiddleRight);
  }

  // Balance and store in the corner of an outcome page, clear of its card, dropping in
  // from the top.
  void topBar(Transform* page) {
    // The amount joins the list that also holds the play area's wallet, so the handler has every
    // balance label in one place.
    Text* cash = coinChip(page, "Balance", kTopRight, {-24, -24}, 220);
    hud->Text_TotalCash.emplace_back(cash);
    // Placed by its centre: at -134 and 220 wide it spans the same -244 to -24 as the chip above.
    // Its top is at -94, 10 below the chip's bottom edge.
    Button* store =
        button(page, "Btn_Store", "STORE", kPanelLight, kTopRight, {-134, -124}, {220, 60}, 24);
    // Chip and store button get the same slide, so they come down as one block.
    for (GameObject* go : {cash->transform()->parent()->gameObject(), store->gameObject()}) {
      TweenHandler* t = anim(go, e_EffectType::Slide, 0.4f, 0.3f, Ease::OutCubic);
      t->m_SlideFrom = e_SlideFrom::Up;
    }
  }

  // A button that plays a video: the video mark before its caption.
  Button* videoButton(Transform* parent, const std::string& name, const std::string& caption,
                      Color c, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize,
                      std::function<void()> onClick = nullptr) {
    // The empty caption keeps button() from adding its own centred label, which would lie under
    // the one made here.
    Button* b = button(parent, name, "", c, anchor, pos, size, fontSize, std::move(onClick));
    float iconSize = size.y * 0.52f;
    Text* probe = textAt(b->transform(), "Label", caption, fontSize, true, kWhite, kCenter, {0, 0},
                         {size.x - iconSize - 40, size.y * 0.8f});
    // The width can only be measured once the text has its font size and style, so the label is
    // made in a provisional box first and then moved and resized.
    float w = probe->preferredWidth();
    // Mark and caption centred together on the button.
    float left = -(w + iconSize + 12) * 0.5f;
    // Worked through for a button 80 high and a caption 200 wide: the icon is 41.6, left is
    // -126.8, the icon's centre lands at -106 and the caption's at 26.8. The caption then ends at
    // 126.8, as far from the middle as the icon begins.
    probe->rectTransform()->setAnchoredPosition({left + iconSize + 12 + w * 0.5f, 0});
    probe->rectTransform()->sizeDelta = {w + 4, size.y * 0.8f};
    icon(b->transform(), "Video", UiIcons::Video(), kCenter, {left + iconSize * 0.5f, 0}, iconSize);
    return b;
  }

  // Page root over the whole canvas: a dim backdrop that fades with the page and only
  // takes clicks while shown, and a card that holds the page's content.
  GameObject* page(Transform* canvas, const std::string& name, GameObject*& card, Vector2 cardSize,
                   e_SlideFrom from) {
    // Puts the new card in the caller's `card` pointer and returns the root. The two differ in
    // use: content goes on the card, while things outside it, such as the top bar, hang on the
    // root.
    GameObject* root = stretch(canvas, name);
    // Pages start hidden, so the ride is not covered while the HUD is being built.
    root->SetActive(false);
    GameObject* dim = stretch(root->transform(), "Dim");
    dim->AddComponent<Image>()->color = kDim;
    TweenHandler* fade = anim(dim, e_EffectType::AlphaFade, 0.35f, 0, Ease::Linear);
    // Fades to the colour's own alpha of 0.62, not to full black, so the ride stays visible behind
    // the page.
    fade->mf_AlphaVal = kDim.a;
    fade->mb_isBG = true;
    card = node(root->transform(), "Card");
    place(card, kCenter, {0, 0}, cardSize);
    panel(card, kPanel, 0.6f);
    // None stands for "no side to come from": the card then grows in place instead of sliding.
    if (from == e_SlideFrom::None) {
      anim(card, e_EffectType::Scale, 0.35f, 0, Ease::OutBack);
    } else {
      TweenHandler* s = anim(card, e_EffectType::Slide, 0.45f, 0, Ease::OutCubic);
      s->m_SlideFrom = from;
    }
    root->AddComponent<PageAnimHandler>();
    return root;
  }

  // Makes a button that acts while held: `hold` gets true on press and false on release.
  // `steering` marks the pedals that are also put in the handler's list of control buttons, which
  // here are left and right only.
  void pedal(Transform* parent, const std::string& name, const std::string& glyph, Vector2 anchor,
             Vector2 pos, Color c, std::function<void(bool)> hold, bool steering = false) {
    // The empty click is needed. With none at all, button() would fall back to sending the pedal's
    // name to the handler on each click.
    Button* b = button(parent, name, glyph, c, anchor, pos, {124, 124}, 54, [] {});
    // Replaces the panel's colour with a more transparent one, so the road shows through under the
    // thumbs.
    b->gameObject()->GetComponent<Image>()->color = Color(c.r, c.g, c.b, 0.72f);
    b->onPointerDown.AddListener([hold] { hold(true); });
    b->onPointerUp.AddListener([hold] { hold(false); });
    // Tilt steers with the phone but still rides on these pedals' throttle and brakes.
    if (steering) hud->_gControllBtns.emplace_back(b->gameObject());
  }

  // Builds what is on screen during the ride and stores the parts in the handler, the timer and
  // refs.bikeUI. The object goes into mg_PlayArea at once, as buildPause reads it later.
  void buildPlayArea(Transform* canvas) {
    GameObject* play = stretch(canvas, "PlayArea");
    hud->mg_PlayArea = play;
    Transform* p = play->transform();

    // Rings passed against the level's count.
    GameObject* cp = node(p, "CheckpointPanel");
    place(cp, kTopLeft, {24, -24}, {210, 64});
    panel(cp, kPanel);
    icon(cp->transform(), "RingIcon", UiIcons::Ring(), {0, 0.5f}, {36, 0}, 44, kOrange);
    hud->Text_CPCollect = textAt(cp->transform(), "Text_CPCollect", "0/0", 34, true, kWhite,
                                 {0, 0.5f}, {132, 0}, {130, 50}, TextAnchor::MiddleLeft);
    // Coins picked up on this ride.
    hud->Text_Coins = coinChip(p, "CoinsPanel", kTopLeft, {24, -100}, 210, "THIS RIDE", 90);

    // The clock, top centre.
    GameObject* clock = node(p, "TimerPanel");
    place(clock, kTop, {0, -20}, {236, 76});
    panel(clock, kPanel);
    icon(clock->transform(), "ClockIcon", UiIcons::Clock(), {0, 0.5f}, {40, 0}, 44, kWhite);
    Text* t = textAt(clock->transform(), "Text_Timer", "00:00", 42, true, kWhite, {0, 0.5f},
                     {144, 0}, {150, 60});
    // The pulse is added switched off, so the clock stands still until something enables it.
    t->gameObject()->AddComponent<TextPulse>()->setEnabled(false);
    auto* timer = t->gameObject()->AddComponent<TimerHandler>();
    timer->Text_Timer = t;
    // The clock counts down; the "00:00" above is only the text it is built with.
    timer->m_TimeType = e_TimeType::Decrement;
    timer->m_TimeFormat = e_TimeFormat::MM_SS;
    refs.timer = timer;

    // Balance and the round buttons down the right edge.
    hud->Text_TotalCash.emplace_back(
        coinChip(p, "TotalCashPanel", kTopRight, {-120, -24}, 220, "WALLET", 72));
    // Centred 60 in from both edges and 76 wide, it begins 98 from the right edge. The wallet chip
    // ends at 120, which leaves 22 between them.
    Button* pause = button(p, "Btn_Pause", "", kOrange, kTopRight, {-60, -60}, {76, 76});
    icon(pause->transform(), "Icon", UiIcons::Pause(), kCenter, {0, 0}, 44);
    engine::Ref<InGameUIHandler> h(hud);
    // The sound toggle goes straight to SoundCheck: no button name reaches it.
    // Sound and controls side by side under the pause button: the top panels end a
    // quarter of the way down, well above the horizon where the route runs.
    Button* sound = button(p, "Btn_Sound", "", kBlue, kTopRight, {-60, -140}, {64, 64}, 30, [h] {
      if (h) h->SoundCheck();
    });
    hud->Im_Sound = icon(sound->transform(), "Icon", UiIcons::SoundOn(), kCenter, {0, 0}, 42);
    // Both pictures are handed over along with the icon, so the handler can swap them when the
    // setting changes. The controls button below works the same way.
    hud->Spr_SoundOn = UiIcons::SoundOn();
    hud->Spr_SoundOff = UiIcons::SoundOff();
    Button* ctl = button(p, "Btn_Controlls", "", kBlue, kTopRight, {-134, -140}, {64, 64});
    hud->im_Controlls =
        icon(ctl->transform(), "Icon", UiIcons::ControlButtons(), kCenter, {0, 0}, 42);
    hud->spr_Btns = UiIcons::ControlButtons();
    hud->spr_Tilt = UiIcons::ControlTilt();

    // The on-screen pedals; they hold a value while pressed and let go on release.
    auto cam = [](auto fn) {
      return [fn](bool down) {
        if (BikeCamera::_instance) fn(BikeCamera::_instance.get(), down);
      };
    };
    // The pedals hang under one group so the desktop can keep them out of the way.
    GameObject* pedals = stretch(p, "Pedals");
    Transform* pads = pedals->transform();
    // TouchPedals sits on the play area, outside the group it is given, so switching the group off
    // leaves its own object active.
    play->AddComponent<TouchPedals>()->mg_Pedals = pedals;
    // Press and release both go through the same call: pressing sends -1 and letting go sends 0,
    // which brings the steering back to the middle. The right pedal, the brake and the throttle
    // follow the same pattern.
    pedal(pads, "Btn_Left", "\u25C0", kBottomLeft, {96, 96}, kPanelLight,
          cam([](BikeCamera* c, bool d) { c->BikeSteer(d ? -1.0f : 0.0f); }), true);
    pedal(pads, "Btn_Right", "\u25B6", kBottomLeft, {240, 96}, kPanelLight,
          cam([](BikeCamera* c, bool d) { c->BikeSteer(d ? 1.0f : 0.0f); }), true);
    pedal(pads, "Btn_Brake", "\u25BC", kBottomRight, {-240, 96}, kRed,
          cam([](BikeCamera* c, bool d) { c->BikeAccelBack(d ? -1.0f : 0.0f); }));
    pedal(pads, "Btn_Accel", "\u25B2", kBottomRight, {-96, 96}, kGreen,
          cam([](BikeCamera* c, bool d) { c->BikeAccelForward(d ? 1.0f : 0.0f); }));
    pedal(pads, "Btn_Nitro", "N", kBottomRight, {-96, 236}, kOrange,
          cam([](BikeCamera* c, bool d) { c->BikeShift(d); }));
    // On a phone these are the only way to the hand brake and to a reset.
    pedal(pads, "Btn_HandBrake", "H", kBottomLeft, {168, 236}, kRed,
          cam([](BikeCamera* c, bool d) { c->BikeHandBrake(d); }));
    pedal(pads, "Btn_Reset", "\u21BB", kBottomRight, {-240, 236}, kPanelLight,
          cam([](BikeCamera* c, bool d) {
            // Acts on the press only. Without the test, letting go would reset the bike a second
            // time.
            if (d) c->RestBike();
          }));

    // Speed, gear, revs and nitro, bottom centre between the pedal groups.
    GameObject* gauge = node(p, "Gauges");
    place(gauge, {0.5f, 0}, {0, 16}, {300, 104}, {0.5f, 0});
    panel(gauge, kPanel);
    GameObject* dial = node(gauge->transform(), "Dial");
    place(dial, {0, 0.5f}, {56, 6}, {84, 84}, {0.5f, 0.5f});
    dial->AddComponent<Image>()->sprite = engine::Sprite::Circle();
    dial->GetComponent<Image>()->color = kPanelLight;
    GameObject* needle = node(dial->transform(), "Needle");
    // The pivot is at the needle's foot and that foot is on the dial's centre, so turning the node
    // swings the needle like a clock hand. At 36 long it stays inside the dial's radius of 42.
    place(needle, kCenter, {0, 0}, {5, 36}, {0.5f, 0});
    Image* needleImg = needle->AddComponent<Image>();
    needleImg->color = kOrange;
    needleImg->raycastTarget = false;
    refs.bikeUI.tachometerNeedle = needleImg;
    refs.bikeUI.GearText =
        textAt(dial->transform(), "Gear", "N", 22, true, kWhite, kCenter, {0, -22}, {40, 26});
    refs.bikeUI.speedText = textAt(gauge->transform(), "Speed", "0", 46, true, kWhite, {1, 0.5f},
                                   {-145, 14}, {150, 56}, TextAnchor::MiddleRight);
    textAt(gauge->transform(), "SpeedUnit", "km/h", 18, true, Color(0.8f, 0.86f, 0.95f, 0.85f),
           {1, 0.5f}, {-40, 6}, {56, 30}, TextAnchor::MiddleLeft);
    GameObject* barBack = node(gauge->transform(), "NitroBack");
    place(barBack, {1, 0}, {-16, 14}, {180, 14}, {1, 0});
    barBack->AddComponent<Image>()->color = kPanelLight;
    GameObject* bar = node(barBack->transform(), "NitroBar");
    // The bar is 4 smaller than its back in both directions, so a border of 2 shows all round.
    place(bar, kCenter, {0, 0}, {176, 10}, {0.5f, 0.5f});
    Image* fill = bar->AddComponent<Image>();
    fill->color = kBlue;
    // A filled image shows its level by how much of it is drawn, so the bar's rectangle never has
    // to be resized.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    refs.bikeUI.barShiftGUI = fill;

    buildRingMarker(play);

    // The checkpoint label flies from the middle to the counter.
    GameObject* home = node(p, "CollectHome");
    // This node and the next draw nothing; they only mark where the label's flight starts and
    // ends. The start is the label's own place, and the end is about the middle of the ring
    // counter: a panel 64 high from -24 has its centre at -56.
    place(home, kTop, {0, -200}, {10, 10}, {0.5f, 0.5f});
    GameObject* target = node(p, "CollectTarget");
    place(target, kTopLeft, {130, -56}, {10, 10}, {0.5f, 0.5f});
    GameObject* lbl = node(p, "_gCollecteText");
    place(lbl, kTop, {0, -200}, {420, 70}, {0.5f, 0.5f});
    Text* ct = label(lbl->transform(), "Text", "CHECKPOINT!", 44, true, kGold);
    ct->gameObject()->AddComponent<engine::Shadow>()->effectDistance = {2, -3};
    // Zero width and height keep the label out of sight while its object stays active.
    lbl->transform()->setLocalScale({0, 0, 1});
    hud->_gCollecteText = lbl;
    hud->_tinitPos = home->transform();
    hud->_tCollectPos = target->transform();
  }

  // The way to the next ring: its distance over the bike's arrow, and a marker on the
  // edge of the view while the ring is out of sight.
  void buildRingMarker(GameObject* play) {
    // Builds two markers and hands their parts to NextRingMarker. Both are anchored to the bottom
    // left corner, so their positions count from there, and both start switched off.
    auto* marker = play->AddComponent<NextRingMarker>();
    const Vector2 kCorner{0, 0};
    GameObject* edge = node(play->transform(), "RingMarker");
    marker->mg_EdgeMarker = place(edge, kCorner, {0, 0}, {92, 92}, {0.5f, 0.5f});
    Image* disc = edge->AddComponent<Image>();
    disc->sprite = engine::Sprite::Circle();
    disc->color = kPanel;
    disc->raycastTarget = false;
    edge->AddComponent<engine::Shadow>()->effectColor = Color(0, 0, 0, 0.35f);
    GameObject* turn = node(edge->transform(), "Turn");
    // Only the pointer hangs under this node. It sits 58 out from the centre, so turning the node
    // carries it round the disc, whose radius is 46. The ring icon and the distance hang on the
    // disc itself and stay upright.
    marker->mt_EdgePointer = place(turn, kCenter, {0, 0}, {10, 10}, {0.5f, 0.5f});
    icon(turn->transform(), "Pointer", UiIcons::Pointer(), kCenter, {0, 58}, 40, kRingNext);
    icon(edge->transform(), "RingIcon", UiIcons::Ring(), kCenter, {0, 16}, 34, kRingNext);
    marker->Text_EdgeDistance =
        textAt(edge->transform(), "Distance", "", 22, true, kWhite, kCenter, {0, -18}, {90, 28});
    edge->SetActive(false);

    GameObject* tag = node(play->transform(), "ArrowDistance");
    // The pivot is the bottom centre, so the tag stands on top of the point it is placed at.
    marker->mg_ArrowLabel = place(tag, kCorner, {0, 0}, {92, 32}, {0.5f, 0.0f});
    panel(tag, Color(kPanel.r, kPanel.g, kPanel.b, 0.8f));
    marker->Text_ArrowDistance = label(tag->transform(), "Text", "", 22, true, kWhite);
    tag->SetActive(false);
  }

  // Needs mg_PlayArea to be set already, because the page is told to hide the gauges found there.
  void buildPause(Transform* canvas) {
    GameObject* card = nullptr;
    // The keys in force only where there are keys: a phone pauses on its screen alone.
    bool desktop = engine::Application::platform != engine::RuntimePlatform::Android;
    // The desktop card is 40 higher to make room for the line of keys along its bottom.
    GameObject* root =
        page(canvas, "PausePage", card, {920, desktop ? 470.0f : 430.0f}, e_SlideFrom::None);
    Transform* c = card->transform();
    textAt(c, "Title", "PAUSED", 48, true, kWhite, kTop, {0, -60}, {460, 70});
    button(c, "Btn_Resume", "RESUME", kGreen, kTop, {0, -160}, {360, 84}, 34);
    button(c, "Btn_PauseRetry", "RESTART", kOrange, kTop, {0, -260}, {360, 76});
    button(c, "Btn_Home", "HOME", kBlue, kTop, {-105, -356}, {200, 70}, 26);
    button(c, "Btn_MG", "MORE GAMES", kPurple, kTop, {105, -356}, {200, 70}, 22);
    if (desktop) {
      // Text_Keys is assigned only in this branch. On Android no such label is made, so code that
      // fills it has to allow for that.
      hud->Text_Keys = textAt(c, "Keys", "", 14, false, kWhite, {0.5f, 0}, {0, 22}, {880, 40});
      // Undoes the overflow that write() sets on every text, so a long list of keys breaks into
      // lines within its 880 instead of running off the card.
      hud->Text_Keys->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    }
    hud->mg_Pause = root;
    // The banner that comes with the pause page sits where the speedometer is.
    if (Transform* gauges = hud->mg_PlayArea->transform()->Find("Gauges"))
      root->AddComponent<HideWhileShown>()->targets.emplace_back(gauges->gameObject());
  }

  // The stars of the ride, popping in one after another once the card is there.
  static void stars(Transform* card, float y, TimeTrial* trial) {
    GameObject* row = node(card, "Stars");
    place(row, kTop, {0, y}, {240, 64}, {0.5f, 0.5f});
    // The middle star is larger and raised by 6. The delays are 0.55, 0.8 and 1.05, so the stars
    // come from left to right, and they enter mg_Stars in that order too.
    for (int k = 0; k < 3; ++k) {
      Image* star = icon(row->transform(), "Star" + std::to_string(k + 1), MenuArt::Star(), kCenter,
                         {(k - 1) * 76.0f, k == 1 ? 6.0f : 0.0f}, k == 1 ? 64.0f : 54.0f,
                         Color(1, 1, 1, 0.18f));
      anim(star->gameObject(), e_EffectType::Scale, 0.45f, 0.55f + 0.25f * k);
      trial->mg_Stars.emplace_back(star);
    }
  }

  // Builds the page for a finished level. Its rows go to two owners: TimeTrial gets the stars,
  // both times, the badge and the gap, and the handler gets the checkpoint count and the rewards.
  void buildComplete(Transform* canvas) {
    GameObject* card = nullptr;
    GameObject* root = page(canvas, "LevelCompletePage", card, {640, 660}, e_SlideFrom::Up);
    Transform* c = card->transform();
    Text* title = textAt(c, "Title", "LEVEL COMPLETE", 46, true, kGold, kTop, {0, -50}, {600, 64});
    anim(title->gameObject(), e_EffectType::Scale, 0.4f, 0.25f);
    // The ride against the clock: its stars, its time, the best one, and a badge when it
    // beat it.
    auto* trial = hud->gameObject()->AddComponent<TimeTrial>();
    // The TimeTrial sits on the HUD's own object and not on this page, which is switched off until
    // it is shown.
    stars(c, -116, trial);
    trial->Text_RideTime = row(c, "TimeRow", "TIME", -178, false);
    trial->Text_BestTime = row(c, "BestRow", "BEST", -236, false);
    // Finds the row by the name given to it just above, so the row has to be made first. The badge
    // hangs in it and moves with it.
    GameObject* badge = node(c->Find("TimeRow"), "NewBest");
    place(badge, {0, 0.5f}, {230, 0}, {150, 40}, {0.5f, 0.5f});
    panel(badge, kGold);
    label(badge->transform(), "Text", "New best!", 22, true, kPanel);
    badge->SetActive(false);
    trial->mg_NewBest = badge;
    // At the same 230 across as the badge one row up, so the two stand in one column between
    // caption and value.
    trial->Text_Gap =
        textAt(c->Find("BestRow"), "Gap", "", 24, true, kWhite, {0, 0.5f}, {230, 0}, {150, 40});
    hud->Text_CheckPoint_Count = row(c, "CheckpointsRow", "CHECKPOINTS", -294, false);
    hud->Text_LevelReward = row(c, "RewardRow", "REWARD", -352, true);
    hud->Text_TotalReward = row(c, "TotalRow", "TOTAL", -410, true);
    // Has a click of its own, so the name "Btn_DoubleReward" never reaches OnBtnClick from here.
    // It still serves to find the button in refs.buttons.
    Button* dbl = videoButton(c, "Btn_DoubleReward", "x2 REWARD", kOrange, kTop, {0, -506},
                              {400, 72}, 30, [h = engine::Ref<InGameUIHandler>(hud)] {
                                if (h) h->Call_SuccessDoubleRewrad();
                              });
    // Calls anim() and not popIn(), because the returned tween is needed to keep the button moving
    // after it has grown in.
    TweenHandler* pulse = anim(dbl->gameObject(), e_EffectType::Scale, 0.35f, 0.45f);
    pulse->LoopAfterTween = true;
    pulse->LoopEffectType = Ease::InOutSine;
    hud->mg_BtnDbleReward = dbl->gameObject();
    // The delays of 0.55, 0.6 and 0.65 bring the three buttons in one by one, after the card's
    // slide of 0.45 is over.
    popIn(button(c, "Btn_NextLevel", "NEXT", kGreen, kTop, {165, -596}, {200, 76}, 32), 0.55f);
    popIn(button(c, "Btn_Home", "HOME", kBlue, kTop, {-180, -596}, {150, 70}, 24), 0.6f);
    // Captions and names differ here. LEVELS reports itself as "Btn_Retry", while RESTART on the
    // pause page and RETRY on the fail page both report "Btn_PauseRetry".
    popIn(button(c, "Btn_Retry", "LEVELS", kBlue, kTop, {-20, -596}, {150, 70}, 24), 0.65f);
    topBar(root->transform());
    BuildMoreGamesCard(root, {1, 0.5f}, {-40, -60}, true);
    // The handler keeps the page's PageAnimHandler, not its object as with mg_Pause. page() has
    // added one to the root, so the lookup finds it.
    hud->mg_LC = root->GetComponent<PageAnimHandler>();
  }

  // Follows the complete page's plan with a card that comes from below. The buttons that share a
  // name with earlier pages replace them in refs.buttons, as this page is built after those.
  void buildFail(Transform* canvas) {
    GameObject* card = nullptr;
    GameObject* root = page(canvas, "LevelFailPage", card, {600, 540}, e_SlideFrom::Down);
    Transform* c = card->transform();
    Text* title = textAt(c, "Title", "LEVEL FAILED", 50, true, kRed, kTop, {0, -58}, {560, 70});
    anim(title->gameObject(), e_EffectType::Scale, 0.4f, 0.25f);
    // Built empty; the reason is known only when a ride fails.
    hud->Text_LF_Reason = textAt(c, "Reason", "", 28, true, kGold, kTop, {0, -118}, {520, 40});
    hud->Text_LF_CheckPoint_count = row(c, "CheckpointsRow", "CHECKPOINTS", -180, false);
    // Trying again is what most players want; skipping is the offer beside it.
    popIn(button(c, "Btn_PauseRetry", "RETRY", kGreen, kTop, {0, -284}, {420, 88}, 38), 0.4f);
    popIn(
        videoButton(c, "Btn_SkipLevel", "SKIP LEVEL", kPanelLight, kTop, {0, -378}, {320, 62}, 24),
        0.5f);
    popIn(button(c, "Btn_Home", "HOME", kBlue, kTop, {-110, -466}, {190, 66}, 24), 0.55f);
    popIn(button(c, "Btn_Retry", "LEVELS", kBlue, kTop, {110, -466}, {190, 66}, 24), 0.6f);
    topBar(root->transform());
    BuildMoreGamesCard(root, {1, 0.5f}, {-40, -60}, true);
    hud->mg_LF = root->GetComponent<PageAnimHandler>();
  }

  // Builds the offer to go on after a failure. RevivePage gets the ring and the number of the
  // countdown, and both buttons report to the handler by name.
  void buildRevive(Transform* canvas) {
    GameObject* card = nullptr;
    GameObject* root = page(canvas, "RevivePage", card, {520, 560}, e_SlideFrom::None);
    Transform* c = card->transform();
    hud->Text_ReviveReason = textAt(c, "Reason", "", 46, true, kGold, kTop, {0, -54}, {480, 64});
    textAt(c, "Title", "Revive and ride on?", 26, false, kWhite, kTop, {0, -108}, {460, 40});
    // Two rings of the same size at the same place: this faint one stays whole as the track, and
    // the orange one made after it shows the part that is left.
    icon(c, "RingBack", UiIcons::CountdownRing(), kTop, {0, -236}, 180, Color(1, 1, 1, 0.15f));
    Image* ring = icon(c, "ReviveImage", UiIcons::CountdownRing(), kTop, {0, -236}, 180, kOrange);
    // Filled round the circle from the top, so the countdown can be shown by changing the fill
    // alone.
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::Origin360Top;
    ring->fillClockwise = false;
    Text* count = textAt(c, "Count", "5", 72, true, kWhite, kTop, {0, -236}, {120, 100});
    videoButton(c, "Btn_WatchResume", "WATCH VIDEO", kGreen, kTop, {0, -384}, {380, 80}, 30);
    // Light on the dark card, so the way out reads as clearly as the offer.
    Button* no = button(c, "Btn_ReviveCancel", "NO THANKS", Color::Hex(0x5C6F89), kTop, {0, -482},
                        {260, 62}, 24);
    (void)no;
    auto* rp = root->AddComponent<RevivePage>();
    rp->ReviveImage = ring;
    rp->Text_Count = count;
    // The page's own component goes back to the caller in refs, while the handler gets the
    // PageAnimHandler that shows and hides the page.
    refs.revive = rp;
    hud->mg_Revive = root->GetComponent<PageAnimHandler>();
  }
};

}  // namespace

// Creates the canvas and the handler, lets the builder fill them and returns the collected
// references. The pages are children of the one HUD root, so they share its scale and sorting.
HudRefs BuildHud() {
  Builder b;
  GameObject* root = GameObject::Create("HUD");
  auto* canvas = root->AddComponent<engine::Canvas>();
  // Above the ghost's tag, whose canvas has order 5, so the tag passes beneath the panels and
  // pages.
  canvas->sortingOrder = 10;
  canvas->referenceResolution = {1280, 720};
  canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
  b.refs.canvas = canvas;
  // Added before any page is built: the pages store their parts in it and each default button
  // click holds a reference to it.
  b.hud = root->AddComponent<InGameUIHandler>();
  b.refs.hud = b.hud;
  Transform* t = root->transform();
  b.buildPlayArea(t);
  b.buildPause(t);
  b.buildComplete(t);
  b.buildFail(t);
  b.buildRevive(t);
  return b.refs;
}

// Creates one object with a child audio source for each sound and hands the sources to the
// SoundManager.
SoundManager* BuildSoundManager() {
  GameObject* root = GameObject::Create("SoundManager");
  auto* sm = root->AddComponent<SoundManager>();
  // The clip's name does three jobs: it names the child object, fetches the sound and decides
  // through the library whether it loops. The volume is the only thing set by hand.
  auto source = [root](const char* clip, float volume) {
    GameObject* go = GameObject::Create(clip, root->transform());
    auto* s = go->AddComponent<engine::AudioSource>();
    // Nothing sounds just because the sources were created; each waits until it is played.
    s->playOnAwake = false;
    s->clip = SoundLibrary::Get(clip);
    s->loop = SoundLibrary::IsLoop(clip);
    s->volume = volume;
    return s;
  };
  sm->LF_audioSource = source("jingle_lose", 0.9f);
  sm->LC_audioSource = source("jingle_win", 0.9f);
  sm->Btn_audioSource = source("button_click", 0.8f);
  sm->Menu_audioSource = source("music_menu", 0.5f);
  sm->CP_audioSource = source("checkpoint", 0.9f);
  // The quietest of the seven at 0.35, against 0.5 for the menu's music and 0.8 or 0.9 for the
  // short sounds, which therefore stand out during a ride.
  sm->InGame_audioSource = source("music_ride", 0.35f);
  sm->Timer_audioSource = source("timer_beep", 0.8f);
  return sm;
}

}  // namespace rr
