#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace rr {

class TweenHandler;
enum class e_EffectType;
enum class e_SlideFrom;

// The look shared by the loading scene, the menu and the garage: colours, rounded
// panels with a soft drop shadow, bold labels, big buttons with a press effect.
struct MenuStyle {
  static constexpr engine::Color kInk = engine::Color::Hex(0x1d2b3a);
  static constexpr engine::Color kPanel = engine::Color::Hex(0xf7f4ec);
  static constexpr engine::Color kPanelDark = engine::Color::Hex(0x22364d, 0.92f);
  static constexpr engine::Color kPlay = engine::Color::Hex(0x3fbf4f);
  static constexpr engine::Color kAction = engine::Color::Hex(0xff9f1c);
  static constexpr engine::Color kBlue = engine::Color::Hex(0x2f80d1);
  static constexpr engine::Color kRed = engine::Color::Hex(0xe5484d);
  static constexpr engine::Color kGold = engine::Color::Hex(0xffc93c);
  static constexpr engine::Color kSkyTop = engine::Color::Hex(0x4aa3df);
  static constexpr engine::Color kSkyBottom = engine::Color::Hex(0xbfe6f5);
  static constexpr engine::Color kForest = engine::Color::Hex(0x3b8f4a);
  static constexpr engine::Color kSnow = engine::Color::Hex(0x6aa9d8);
  static constexpr engine::Color kWhite = engine::Color::white();
  static constexpr engine::Color kShadow = engine::Color(0, 0, 0, 0.28f);
};

// Anchors (and pivots) the screens' builders place their widgets by.
namespace anchors {
inline constexpr engine::Vector2 kCenter{0.5f, 0.5f};
inline constexpr engine::Vector2 kTop{0.5f, 1.0f};
inline constexpr engine::Vector2 kBottom{0.5f, 0.0f};
inline constexpr engine::Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr engine::Vector2 kTopRight{1.0f, 1.0f};
}  // namespace anchors

// Builders for the menus' widgets. Positions and sizes are canvas units (the canvas is
// authored at 1280x720 and scales to the window); `anchor` is both the anchor and the
// pivot, so (0.5, 1) hangs an element from the top centre of its parent.
class MenuWidgets {
 public:
  using Action = std::function<void()>;

  // The click of a button that reports its own name to the screen's OnBtnClick, as long
  // as the screen exists.
  template <class Screen>
  static Action Reports(engine::Ref<Screen> screen, std::string name) {
    return [screen, name = std::move(name)] {
      if (screen) screen->OnBtnClick(name);
    };
  }

  // A screen-space canvas scaled from 1280x720 so that all of it stays on the screen;
  // a wider or taller screen adds room along its long side.
  static engine::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
  // An empty element placed in its parent.
  static engine::GameObject* Node(const std::string& name, engine::GameObject* parent,
                                  engine::Vector2 anchor, engine::Vector2 pos,
                                  engine::Vector2 size);
  // An element stretched over its parent, inset by `inset`.
  static engine::GameObject* Fill(const std::string& name, engine::GameObject* parent,
                                  float inset = 0.0f);
  static engine::RectTransform* Rect(engine::GameObject* obj);

  // A rounded panel; with a shadow it casts a soft drop shadow.
  static engine::Image* Panel(const std::string& name, engine::GameObject* parent,
                              engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size,
                              engine::Color color, bool shadow = true);
  // A vertical two-colour gradient over the whole parent.
  static engine::Image* Backdrop(const std::string& name, engine::GameObject* parent,
                                 engine::Color top, engine::Color bottom);
  static engine::Image* Picture(const std::string& name, engine::GameObject* parent,
                                const std::shared_ptr<engine::Sprite>& sprite,
                                engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size,
                                engine::Color color = engine::Color::white());
  static engine::Text* Label(const std::string& name, engine::GameObject* parent,
                             const std::string& text, int fontSize, engine::Color color,
                             engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size,
                             bool bold = false);
  // A label over the whole parent, centred.
  static engine::Text* Caption(engine::GameObject* parent, const std::string& text, int fontSize,
                               engine::Color color, bool bold = true);

  // A big rounded button with a centred label and the press effect. `name` is what the
  // screen's OnBtnClick receives.
  static engine::Button* TextButton(const std::string& name, engine::GameObject* parent,
                                    const std::string& label, engine::Vector2 anchor,
                                    engine::Vector2 pos, engine::Vector2 size, engine::Color color,
                                    Action onClick, int fontSize = 30);
  // A text button that plays a video: the video mark before its caption.
  static engine::Button* VideoButton(const std::string& name, engine::GameObject* parent,
                                     const std::string& label, engine::Vector2 anchor,
                                     engine::Vector2 pos, engine::Vector2 size, engine::Color color,
                                     Action onClick, int fontSize = 30);
  // A dark rim all round a white title and a drop shadow under it, so it reads over the
  // white clouds as well as over the sky.
  static void TitleRim(engine::Text* title);
  // Gives a text button made here another colour, its light from above included.
  static void Recolour(engine::Button* button, engine::Color color);
  // A round button with an icon.
  static engine::Button* IconButton(const std::string& name, engine::GameObject* parent,
                                    const std::shared_ptr<engine::Sprite>& icon,
                                    engine::Vector2 anchor, engine::Vector2 pos, float size,
                                    engine::Color color, Action onClick);
  // A dark pill with the coin icon and the number; returns the number's text.
  static engine::Text* CoinCounter(const std::string& name, engine::GameObject* parent,
                                   engine::Vector2 anchor, engine::Vector2 pos);
  // A big coin right before an amount, the two centred together at `pos`; returns the
  // amount's text.
  static engine::Text* CoinAmount(const std::string& name, engine::GameObject* parent,
                                  const std::string& amount, engine::Vector2 pos, float coinSize,
                                  int fontSize, engine::Color color);
  // A page root over the whole parent with its transition player.
  static engine::GameObject* Page(const std::string& name, engine::GameObject* parent);
  // Gives an element its part in the page transition.
  static TweenHandler* Animate(engine::GameObject* obj, e_EffectType effect, float delay,
                               e_SlideFrom from, float time = 0.35f);
  static TweenHandler* Animate(engine::Component* c, e_EffectType effect, float delay,
                               e_SlideFrom from, float time = 0.35f) {
    return Animate(c->gameObject(), effect, delay, from, time);
  }
  // A labelled bar whose fill image is returned (fill amount 0..1).
  static engine::Image* StatBar(const std::string& name, engine::GameObject* parent,
                                const std::string& label, engine::Vector2 pos, float width,
                                engine::Color color);
};

}  // namespace rr
