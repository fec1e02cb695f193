#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
class Image;
class Text;
}  // namespace engine

namespace rr {

enum class e_EffectType { Slide = 0, Scale = 1, AlphaFade = 2, ImageFill = 3 };
enum class e_SlideFrom { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

// How one element of a page enters and leaves: it slides in from an edge, grows,
// fades or fills, may fade its image alongside, and may settle into a gentle pulse.
class TweenHandler : public engine::Component {
 public:
  // Off-screen distance in reference units, whatever the screen size.
  static constexpr float kOffScreen = 1500.0f;

  e_EffectType m_EffectType = e_EffectType::Slide;
  bool mb_WithAlphaFade = false;
  bool mb_isBG = false;
  e_SlideFrom m_SlideFrom = e_SlideFrom::None;
  engine::Ease effectType = engine::Ease::Linear;
  engine::LoopMode loopType = engine::LoopMode::None;
  float mf_AlphaVal = 1.0f;
  float mf_Time = 0.5f;
  float mf_Delay = 0.0f;
  float mf_RevDelay = 0.0f;
  float mf_FillVal = 1.0f;
  bool mb_IsText = false;
  bool LoopAfterTween = false;
  engine::Ease LoopEffectType = engine::Ease::Linear;

  engine::Color mc_Originalcolor = engine::Color::white();
  engine::Ref<engine::RectTransform> m_rect;
  engine::Vector2 mv_PosVec;

  void OnEnable() override;

  void Set_InitialPos();
  void Call_Anim();
  void Reverse_Anim();
  void loopAnim();

  void MoveToObj(engine::Vector2 pos);
  void ChangeVal(float newVal);
  void TextFade(float value);
  void SpriteFade(float value);
  void OnTextFadeComplete();
  void OnSpriteFadeComplete();
  void OnTextFadeReverseComplete();
  void OnSpriteFadeReverseComplete();

 private:
  engine::Image* image() const;
  engine::Text* text() const;
  float graphicAlpha(bool isText) const;
  void fade(std::vector<engine::TweenId>& into, bool isText, float to, float duration, float delay,
            bool reverse);
  void move(std::vector<engine::TweenId>& into, engine::Vector2 from, engine::Vector2 to,
            float delay);
  void fill(std::vector<engine::TweenId>& into, float from, float to, float delay);
  // Stops what is left of one direction, so a show and a hide never fight.
  void stopDirection(std::vector<engine::TweenId>& anims);

  std::vector<engine::TweenId> forward_;
  std::vector<engine::TweenId> reverse_;
};

}  // namespace rr
