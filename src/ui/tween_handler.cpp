/*
 * Hides an element as it is enabled, then animates it in and out on request. Set_InitialPos
 * records the resting position or colour and puts the element in its hidden state; Call_Anim and
 * Reverse_Anim then run tweens towards the shown or hidden state. Each direction keeps its tween
 * ids in its own list, and starting one first stops what is left of the other. Slides, fades and
 * fills go through value tweens that write back by way of small setters, while scaling is tweened
 * directly. A show also schedules loopAnim, which may replace the finished tweens with an idle
 * pulse.
 */
#include "src/ui/tween_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace rr {

using engine::Color;
using engine::Ease;
using engine::LoopMode;
using engine::Tween;
using engine::Vector2;

namespace {
constexpr float kPulseScale = 1.1f;
constexpr float kPulseHalfPeriod = 0.5f;
constexpr float kReverseScaleTime = 0.1f;
// A forward fade is 0.1 s shorter than the element's time; below that it snaps.
float forwardFadeTime(float t) {
  // A time of 0.5 gives a fade of 0.4; a time of 0.05 gives 0.
  return t - 0.1f > 0.0f ? t - 0.1f : 0.0f;
}
// The same spot pushed past the edge the element enters from.
Vector2 offScreen(Vector2 p, e_SlideFrom from) {
  switch (from) {
    case e_SlideFrom::Left:
      return {-TweenHandler::kOffScreen, p.y};
    case e_SlideFrom::Right:
      return {TweenHandler::kOffScreen, p.y};
    case e_SlideFrom::Up:
      return {p.x, TweenHandler::kOffScreen};
    case e_SlideFrom::Down:
      return {p.x, -TweenHandler::kOffScreen};
    case e_SlideFrom::None:
      break;
  }
  return p;
}
// Only a tween still running after its setup is recorded, since the lists exist to stop tweens
// later.
void keep(std::vector<engine::TweenId>& ids, const engine::TweenRef& t) {
  if (t.running()) ids.push_back(t.id());
}
}  // namespace

engine::Image* TweenHandler::image() const {
  return gameObject()->GetComponent<engine::Image>();
}
engine::Text* TweenHandler::text() const {
  return gameObject()->GetComponent<engine::Text>();
}

// The alpha on the graphic at this moment, which fade uses as its start, so a reversal partway
// does not jump. An element without the graphic reads as 0.
float TweenHandler::graphicAlpha(bool isText) const {
  if (isText) {
    engine::Text* t = text();
    return t ? t->color.a : 0.0f;
  }
  engine::Image* i = image();
  return i ? i->color.a : 0.0f;
}

void TweenHandler::OnEnable() {
  // Found before Set_InitialPos, which needs it to place a slide.
  m_rect = gameObject()->GetComponent<engine::RectTransform>();
  Set_InitialPos();
}

void TweenHandler::Set_InitialPos() {
  switch (m_EffectType) {
    case e_EffectType::Slide:
      if (m_rect) {
        // The resting place has to be read before the element is moved away, as Call_Anim slides
        // back to it. Resting at (40, 20) and entering from the left, the element waits at (-1500,
        // 20).
        mv_PosVec = m_rect->anchoredPosition();
        Vector2 p = offScreen(mv_PosVec, m_SlideFrom);
        m_rect->setAnchoredPosition(p);
      }
      break;
    case e_EffectType::Scale:
      transform()->setLocalScale({0.0f, 0.0f, 0.0f});
      break;
    case e_EffectType::AlphaFade:
      if (mb_IsText) {
        if (engine::Text* t = text()) {
          mc_Originalcolor = t->color;
          t->color.a = 0.0f;
        }
      } else if (engine::Image* i = image()) {
        mc_Originalcolor = i->color;
        i->color.a = 0.0f;
      }
      break;
    case e_EffectType::ImageFill:
      if (engine::Image* i = image()) i->fillAmount = 0.0f;
      break;
  }
  if (mb_WithAlphaFade) {
    if (engine::Image* i = image()) {
      mc_Originalcolor = i->color;
      i->color.a = 0.0f;
    }
  }
  if (mb_isBG) {
    if (engine::Image* i = image()) i->setEnabled(false);
  }
}

void TweenHandler::stopDirection(std::vector<engine::TweenId>& anims) {
  for (engine::TweenId id : anims) {
    if (!Tween::IsTweening(id)) continue;
    // One that would have ended in this very frame ends first, so the new direction
    // starts from where the old one was due to leave the element.
    if (Tween::EndsThisFrame(id))
      Tween::Complete(id, true);
    else
      Tween::Cancel(id);
  }
  // The ids are spent whether their tweens ended, were completed or were cancelled, so the list
  // starts empty for the next run.
  anims.clear();
}

// Runs from the current alpha to the given one and adds the tween to the list of its direction.
// The completion handler then sets the final alpha itself, and in reverse that is 0 whatever
// target was passed. The callbacks hold a Ref and test it, because the component may be gone by
// the time they run.
void TweenHandler::fade(std::vector<engine::TweenId>& into, bool isText, float to, float duration,
                        float delay, bool reverse) {
  engine::Ref<TweenHandler> self(this);
  keep(into, Tween::Value(gameObject(), graphicAlpha(isText), to, duration)
                 .setDelay(delay)
                 .setEase(effectType)
                 .setOnUpdate([self, isText](float v) {
                   if (!self) return;
                   isText ? self->TextFade(v) : self->SpriteFade(v);
                 })
                 .setOnComplete([self, isText, reverse] {
                   if (!self) return;
                   if (reverse)
                     isText ? self->OnTextFadeReverseComplete()
                            : self->OnSpriteFadeReverseComplete();
                   else
                     isText ? self->OnTextFadeComplete() : self->OnSpriteFadeComplete();
                 }));
}

// The start is passed in, so callers can begin at the element's present position and turn a
// half-finished slide round without a jump.
void TweenHandler::move(std::vector<engine::TweenId>& into, Vector2 from, Vector2 to, float delay) {
  engine::Ref<TweenHandler> self(this);
  keep(into, Tween::Value(gameObject(), from, to, mf_Time)
                 .setDelay(delay)
                 .setEase(effectType)
                 .setLoop(loopType)
                 .setOnUpdate([self](Vector2 v) {
                   if (self) self->MoveToObj(v);
                 }));
}

void TweenHandler::fill(std::vector<engine::TweenId>& into, float from, float to, float delay) {
  engine::Ref<TweenHandler> self(this);
  keep(into, Tween::Value(gameObject(), from, to, mf_Time)
                 .setDelay(delay)
                 .setEase(effectType)
                 .setLoop(loopType)
                 .setOnUpdate([self](float v) {
                   if (self) self->ChangeVal(v);
                 }));
}

void TweenHandler::Call_Anim() {
  stopDirection(reverse_);
  switch (m_EffectType) {
    case e_EffectType::Slide:
      if (m_SlideFrom != e_SlideFrom::None && m_rect)
        move(forward_, m_rect->anchoredPosition(), mv_PosVec, mf_Delay);
      break;
    case e_EffectType::Scale:
      keep(forward_, Tween::Scale(gameObject(), Vector2{1.0f, 1.0f}, mf_Time)
                         .setDelay(mf_Delay)
                         .setEase(effectType)
                         .setLoop(loopType));
      break;
    case e_EffectType::AlphaFade:
      fade(forward_, mb_IsText, mf_AlphaVal, forwardFadeTime(mf_Time), mf_Delay, false);
      break;
    case e_EffectType::ImageFill:
      // A fill starts from empty whatever the image shows now, unlike a slide or fade, which
      // carries on from the current state.
      fill(forward_, 0.0f, mf_FillVal, mf_Delay);
      break;
  }
  if (mb_WithAlphaFade)
    fade(forward_, false, mf_AlphaVal, forwardFadeTime(mf_Time), mf_Delay, false);
  if (mb_isBG) {
    if (engine::Image* i = image()) i->setEnabled(true);
  }
  // Scheduled whether or not a pulse is wanted: loopAnim reads the flag when it fires. With a time
  // of 0.5 and a delay of 0.2 that is 0.7 seconds after the show starts.
  Invoke(&TweenHandler::loopAnim, mf_Time + mf_Delay);
}

void TweenHandler::loopAnim() {
  if (!LoopAfterTween) return;
  // This cancels by object, not by id, so both lists are cleared with it. The scale then returns
  // to 1, from which the pulse swings to 1.1 in half a second and back in another.
  Tween::Cancel(gameObject());
  forward_.clear();
  reverse_.clear();
  transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  // Idle, not part of the show: a hide leaves it beating unless its own shrink replaces it.
  Tween::Scale(gameObject(), Vector2{kPulseScale, kPulseScale}, kPulseHalfPeriod)
      .setEase(LoopEffectType)
      .setLoop(LoopMode::PingPong);
}

void TweenHandler::Reverse_Anim() {
  // A pulse still due from the last show would pop a hidden element back.
  CancelInvoke(&TweenHandler::loopAnim);
  stopDirection(forward_);
  switch (m_EffectType) {
    case e_EffectType::Slide:
      if (m_SlideFrom != e_SlideFrom::None && m_rect) {
        Vector2 from = m_rect->anchoredPosition();
        // The target keeps the other coordinate: from (40, 20) with Down it is (40, -1500).
        move(reverse_, from, offScreen(from, m_SlideFrom), 0.0f);
      }
      break;
    case e_EffectType::Scale:
      // The shrink has its own short time and a linear ease, so mf_Time and effectType shape only
      // the growth. mf_RevDelay does not apply here either; of the effects, only AlphaFade waits
      // for it.
      keep(reverse_, Tween::Scale(gameObject(), Vector2{0.0f, 0.0f}, kReverseScaleTime)
                         .setEase(Ease::Linear)
                         .setLoop(loopType));
      break;
    case e_EffectType::AlphaFade:
      // A text fades to nothing; an image heads for the alpha it woke with and only
      // drops to 0 as the fade completes.
      fade(reverse_, mb_IsText, mb_IsText ? 0.0f : mc_Originalcolor.a, mf_Time, mf_RevDelay, true);
      break;
    case e_EffectType::ImageFill:
      fill(reverse_, mf_FillVal, 0.0f, 0.0f);
      break;
  }
  if (mb_WithAlphaFade) fade(reverse_, false, mc_Originalcolor.a, mf_Time, 0.0f, true);
  if (mb_isBG) {
    if (engine::Image* i = image()) i->setEnabled(false);
  }
}

void TweenHandler::MoveToObj(Vector2 pos) {
  if (m_rect) m_rect->setAnchoredPosition(pos);
}

void TweenHandler::ChangeVal(float newVal) {
  if (engine::Image* i = image()) i->fillAmount = newVal;
}

void TweenHandler::TextFade(float value) {
  if (engine::Text* t = text()) t->color.a = value;
}

void TweenHandler::SpriteFade(float value) {
  if (engine::Image* i = image()) i->color.a = value;
}

void TweenHandler::OnTextFadeComplete() {
  // Set outright, so the final alpha does not depend on the last update.
  TextFade(mf_AlphaVal);
}
void TweenHandler::OnSpriteFadeComplete() {
  SpriteFade(mf_AlphaVal);
}
void TweenHandler::OnTextFadeReverseComplete() {
  TextFade(0.0f);
}
void TweenHandler::OnSpriteFadeReverseComplete() {
  // This is what hides the image. With a shown alpha of 1 and a recorded one of 0.8, the fade runs
  // from 1 to 0.8 and this takes it to 0; without it the image would stay visible.
  SpriteFade(0.0f);
}

}  // namespace rr
