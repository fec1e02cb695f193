/*
 * Builds the menus' elements in layers: Node and Fill create an object with its rectangle, Panel,
 * Picture, Label and Caption add something visible, and the buttons, counters and bars combine
 * those. Builders mostly return the component a caller is likely to change later, not the object.
 * The order of steps matters in places: mesh effects act in the order they are added, and
 * VideoButton expects the caption to be the first child of the button TextButton made. A panel's
 * colour can live in both its Image and its Gradient, which have to change together.
 */
#include "src/menus/menu_widgets.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "src/menus/menu_art.h"
#include "src/ui/button_effects/button_click_effect.h"
#include "src/ui/button_effects/gradient.h"
#include "src/ui/icon_beside_text.h"
#include "src/ui/page_anim_handler.h"
#include "src/ui/tween_handler.h"
#include "src/ui/ui_icons.h"

namespace rr {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {
Gradient::Color32 to32(Color c) {
  // Clamped first, because converting a float beyond the byte's range is undefined. The added half
  // rounds to nearest: 0.5 becomes 128.
  auto b = [](float v) { return static_cast<uint8_t>(engine::Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

engine::TextAnchor alignmentFor(Vector2 anchor) {
  using engine::TextAnchor;
  // The outer quarters pick a side, and 0.25 and 0.75 themselves still count as the middle. Rows
  // run from the top while anchor y grows upwards, so the row test is reversed: (0.5, 1) gives
  // UpperCenter and (1, 0.5) gives MiddleRight.
  int col = anchor.x < 0.25f ? 0 : anchor.x > 0.75f ? 2 : 1;
  int row = anchor.y > 0.75f ? 0 : anchor.y < 0.25f ? 2 : 1;
  static const TextAnchor table[3][3] = {
      {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight},
      {TextAnchor::MiddleLeft, TextAnchor::MiddleCenter, TextAnchor::MiddleRight},
      {TextAnchor::LowerLeft, TextAnchor::LowerCenter, TextAnchor::LowerRight}};
  return table[row][col];
}
}  // namespace

GameObject* MenuWidgets::Canvas(const std::string& name, int sortingOrder) {
  GameObject* obj = GameObject::Create(name);
  // The canvas would add its rectangle when it wakes, after the builder: children placed
  // before that would be placed against nothing.
  Rect(obj);
  auto* canvas = obj->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->referenceResolution = {1280.0f, 720.0f};
  // The smaller of the two scales wins, so nothing is cut off. A 2560x1080 window scales by 1.5,
  // not 2, and the canvas becomes about 1707x720.
  canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
  return obj;
}

RectTransform* MenuWidgets::Rect(GameObject* obj) {
  // Reuses a rectangle that is already there, so it can be called on the same object more than
  // once.
  auto* rt = obj->GetComponent<RectTransform>();
  return rt ? rt : obj->AddComponent<RectTransform>();
}

GameObject* MenuWidgets::Node(const std::string& name, GameObject* parent, Vector2 anchor,
                              Vector2 pos, Vector2 size) {
  GameObject* obj = GameObject::Create(name, parent ? parent->transform() : nullptr);
  RectTransform* rt = Rect(obj);
  // With both anchors on one point the size stays fixed whatever the parent's size, and pos is
  // measured from that point to the same point of the element. Anchor (1, 0.5) with pos (-20, 0)
  // puts the right edge 20 units inside the parent's.
  rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
  rt->sizeDelta = size;
  rt->setAnchoredPosition(pos);
  return obj;
}

GameObject* MenuWidgets::Fill(const std::string& name, GameObject* parent, float inset) {
  GameObject* obj = GameObject::Create(name, parent ? parent->transform() : nullptr);
  Rect(obj)->StretchToParent(inset);
  return obj;
}

Image* MenuWidgets::Panel(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos,
                          Vector2 size, Color color, bool shadow) {
  GameObject* obj = Node(name, parent, anchor, pos, size);
  auto* img = obj->AddComponent<Image>();
  img->sprite = engine::Sprite::RoundedRect();
  img->type = Image::Type::Sliced;
  img->color = color;
  // Decoration must not catch taps meant for what lies beneath; TextButton switches this back on
  // for its own panel.
  img->raycastTarget = false;
  // Lit from above: a touch lighter at the top. Before the shadow, which keeps its own colour.
  if (color.a > 0.99f) {
    // Translucent panels, such as those in kPanelDark with alpha 0.92, skip this and stay flat.
    auto* g = obj->AddComponent<Gradient>();
    g->StartColor = to32(Color::Lerp(color, Color::white(), 0.18f));
    g->EndColor = to32(Color::Lerp(color, Color::black(), 0.08f));
  }
  if (shadow) {
    auto* sh = obj->AddComponent<engine::Shadow>();
    sh->effectColor = MenuStyle::kShadow;
    sh->effectDistance = {0.0f, -6.0f};
  }
  return img;
}

Image* MenuWidgets::Backdrop(const std::string& name, GameObject* parent, Color top, Color bottom) {
  GameObject* obj = Fill(name, parent);
  auto* img = obj->AddComponent<Image>();
  img->raycastTarget = false;
  // The two colours go to the gradient alone; the image keeps its default colour.
  auto* g = obj->AddComponent<Gradient>();
  g->GradientType = Gradient::Type::Vertical;
  g->StartColor = to32(top);
  g->EndColor = to32(bottom);
  return img;
}

Image* MenuWidgets::Picture(const std::string& name, GameObject* parent,
                            const std::shared_ptr<engine::Sprite>& sprite, Vector2 anchor,
                            Vector2 pos, Vector2 size, Color color) {
  GameObject* obj = Node(name, parent, anchor, pos, size);
  auto* img = obj->AddComponent<Image>();
  img->sprite = sprite;
  img->color = color;
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

Text* MenuWidgets::Label(const std::string& name, GameObject* parent, const std::string& text,
                         int fontSize, Color color, Vector2 anchor, Vector2 pos, Vector2 size,
                         bool bold) {
  GameObject* obj = Node(name, parent, anchor, pos, size);
  auto* t = obj->AddComponent<Text>(text);
  t->fontSize = fontSize;
  t->color = color;
  t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  // The text hugs the side it is anchored to, so a label pinned at the right grows to the left as
  // its number gets longer.
  t->alignment = alignmentFor(anchor);
  t->raycastTarget = false;
  return t;
}

Text* MenuWidgets::Caption(GameObject* parent, const std::string& text, int fontSize, Color color,
                           bool bold) {
  GameObject* obj = Fill("Label", parent);
  auto* t = obj->AddComponent<Text>(text);
  t->fontSize = fontSize;
  t->color = color;
  t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

engine::Button* MenuWidgets::TextButton(const std::string& name, GameObject* parent,
                                        const std::string& label, Vector2 anchor, Vector2 pos,
                                        Vector2 size, Color color, Action onClick, int fontSize) {
  Image* img = Panel(name, parent, anchor, pos, size, color, true);
  // Panel turned this off, and the button needs its graphic to receive taps.
  img->raycastTarget = true;
  GameObject* obj = img->gameObject();
  auto* b = obj->AddComponent<engine::Button>();
  b->targetGraphic = img;
  // An empty action adds no listener; the button still gets its press effect.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  obj->AddComponent<ButtonClickEffect>();
  // Has to stay the first child, since VideoButton fetches the caption by index 0.
  Text* t = Caption(obj, label, fontSize, MenuStyle::kWhite, true);
  auto* sh = t->gameObject()->AddComponent<engine::Shadow>();
  sh->effectColor = Color(0, 0, 0, 0.35f);
  sh->effectDistance = {0.0f, -2.0f};
  return b;
}

void MenuWidgets::TitleRim(Text* title) {
  GameObject* obj = title->gameObject();
  // Shadows added earlier would be copied into the rim, so they are switched off first. This also
  // means a second call replaces the rim instead of doubling it.
  for (auto* old : obj->GetComponents<engine::Shadow>()) old->setEnabled(false);
  const Color rim(0.05f, 0.16f, 0.32f, 0.9f);
  // Each copy carries the ones before it: two diagonal copies make a rim on every side.
  auto* a = obj->AddComponent<engine::Shadow>();
  a->effectColor = rim;
  a->effectDistance = {2.5f, -2.5f};
  auto* b = obj->AddComponent<engine::Shadow>();
  b->effectColor = rim;
  b->effectDistance = {-2.5f, 2.5f};
  // Added last so that the drop shadow falls from the rimmed letters, not from the bare ones. The
  // text is doubled by each of the three effects, so it is drawn eight times over; keep this to
  // short titles.
  auto* drop = obj->AddComponent<engine::Shadow>();
  drop->effectColor = Color(0.05f, 0.15f, 0.3f, 0.45f);
  drop->effectDistance = {0.0f, -6.0f};
}

void MenuWidgets::Recolour(engine::Button* button, Color color) {
  auto* img = button->gameObject()->GetComponent<Image>();
  if (img) img->color = color;
  // Uses the same shares of white and black as Panel, and the two places must stay equal or a
  // recoloured button would be shaded differently from a new one. A button without a gradient,
  // such as a round icon button, only has its image changed.
  if (auto* g = button->gameObject()->GetComponent<Gradient>()) {
    g->StartColor = to32(Color::Lerp(color, Color::white(), 0.18f));
    g->EndColor = to32(Color::Lerp(color, Color::black(), 0.08f));
  }
}

engine::Button* MenuWidgets::VideoButton(const std::string& name, GameObject* parent,
                                         const std::string& label, Vector2 anchor, Vector2 pos,
                                         Vector2 size, Color color, Action onClick, int fontSize) {
  engine::Button* b =
      TextButton(name, parent, label, anchor, pos, size, color, std::move(onClick), fontSize);
  auto* text = b->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
  float mark = std::min(size.y * 0.5f, 40.0f), gap = 10.0f;
  // Measured once, so a caption changed later leaves the mark where it is.
  float w = text->preferredWidth();
  // Mark and caption centred on the button together.
  float shift = (mark + gap) * 0.5f;
  RectTransform* rt = text->rectTransform();
  // Equal shifts of both offsets move the caption's rectangle without changing its width.
  rt->setOffsetMin({shift, 0});
  rt->setOffsetMax({shift, 0});
  Picture("Video", b->gameObject(), UiIcons::Video(), {0.5f, 0.5f}, {-(w + gap) * 0.5f, 0},
          {mark, mark});
  return b;
}

engine::Button* MenuWidgets::IconButton(const std::string& name, GameObject* parent,
                                        const std::shared_ptr<engine::Sprite>& icon, Vector2 anchor,
                                        Vector2 pos, float size, Color color, Action onClick) {
  // Made from Node and not Panel, so it has a round sprite, no gradient and an image whose raycast
  // setting stays at its default.
  GameObject* obj = Node(name, parent, anchor, pos, {size, size});
  auto* img = obj->AddComponent<Image>();
  img->sprite = engine::Sprite::Circle();
  img->color = color;
  auto* sh = obj->AddComponent<engine::Shadow>();
  sh->effectColor = MenuStyle::kShadow;
  sh->effectDistance = {0.0f, -4.0f};
  auto* b = obj->AddComponent<engine::Button>();
  b->targetGraphic = img;
  if (onClick) b->onClick.AddListener(std::move(onClick));
  obj->AddComponent<ButtonClickEffect>();
  // The icon takes 62% of the diameter, which leaves a ring of the button's colour around it.
  Picture("Icon", obj, icon, {0.5f, 0.5f}, {0, 0}, {size * 0.62f, size * 0.62f});
  return b;
}

Text* MenuWidgets::CoinCounter(const std::string& name, GameObject* parent, Vector2 anchor,
                               Vector2 pos) {
  Image* pill = Panel(name, parent, anchor, pos, {230, 62}, MenuStyle::kPanelDark, true);
  // On the 230-wide pill the coin covers 6 to 58 and the number's box 60 to 210, so the two do not
  // overlap. Making either wider means widening the pill.
  Picture("CoinIcon", pill->gameObject(), UiIcons::Coin(), {0, 0.5f}, {6, 0}, {52, 52});
  return Label("Amount", pill->gameObject(), "0", 32, MenuStyle::kGold, {1, 0.5f}, {-20, 0},
               {150, 50}, true);
}

Text* MenuWidgets::CoinAmount(const std::string& name, GameObject* parent,
                              const std::string& amount, Vector2 pos, float coinSize, int fontSize,
                              Color color) {
  GameObject* row = Node(name, parent, {0.5f, 0.5f}, pos, {600, coinSize});
  // The coin and the amount both start in the middle of the row, on top of each other;
  // IconBesideText is given both so that it can set them side by side.
  Image* coin =
      Picture("CoinIcon", row, UiIcons::Coin(), {0.5f, 0.5f}, {0, 0}, {coinSize, coinSize});
  Text* t =
      Label("Amount", row, amount, fontSize, color, {0.5f, 0.5f}, {0, 0}, {400, coinSize}, true);
  // Lets an amount wider than its 400-unit box run on in one line instead of wrapping.
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  auto* beside = row->AddComponent<IconBesideText>();
  beside->text = t;
  beside->icon = coin->rectTransform();
  return t;
}

GameObject* MenuWidgets::Page(const std::string& name, GameObject* parent) {
  GameObject* page = Fill(name, parent);
  page->AddComponent<PageAnimHandler>();
  return page;
}

TweenHandler* MenuWidgets::Animate(GameObject* obj, e_EffectType effect, float delay,
                                   e_SlideFrom from, float time) {
  auto* th = obj->AddComponent<TweenHandler>();
  th->m_EffectType = effect;
  th->m_SlideFrom = from;
  th->mf_Delay = delay;
  th->mf_Time = time;
  // OutBack shoots a little past the target and settles back, which gives scaled elements a pop;
  // the other effects slow down to their end without passing it.
  th->effectType = effect == e_EffectType::Scale ? engine::Ease::OutBack : engine::Ease::OutCubic;
  return th;
}

Image* MenuWidgets::StatBar(const std::string& name, GameObject* parent, const std::string& label,
                            Vector2 pos, float width, Color color) {
  GameObject* row = Node(name, parent, {0.5f, 0.5f}, pos, {width, 40});
  Label("Name", row, label, 22, MenuStyle::kInk, {0, 0.5f}, {0, 0}, {150, 36}, true);
  // Sets aside 150 for the name and 10 for a gap, so a width of 400 leaves a track of 240. The
  // width must be more than 160.
  float barWidth = width - 160;
  Image* track = Panel("Track", row, {1, 0.5f}, {0, 0}, {barWidth, 22},
                       Color(0.1f, 0.15f, 0.2f, 0.18f), false);
  // Being a child stretched over the track, the fill follows its size, and fillAmount alone
  // decides how much of it shows.
  GameObject* fillObj = Fill("Fill", track->gameObject());
  auto* fill = fillObj->AddComponent<Image>();
  fill->sprite = engine::Sprite::RoundedRect();
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  // Starts empty; the caller sets the value through the returned image.
  fill->fillAmount = 0.0f;
  fill->color = color;
  fill->raycastTarget = false;
  return fill;
}

}  // namespace rr
