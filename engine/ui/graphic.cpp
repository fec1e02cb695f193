/*
 * Gives drawable elements their layout rectangle, mesh building and tint fade. The fade stores
 * only its end colours, start time and duration, and the current tint is worked out from the clock
 * on request.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  RectTransform* rt = gameObject()->GetComponent<RectTransform>();
  return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

void Graphic::Awake() {
  rectTransform();
}

void Graphic::BuildMesh(VertexHelper& vh) {
  vh.Clear();
  OnPopulateMesh(vh);
  // Modifiers run in component order, each working on the mesh the earlier ones left.
  for (const auto& c : gameObject()->components())
    if (auto* m = dynamic_cast<IMeshModifier*>(c.get()); m && c->enabled()) m->ModifyMesh(vh);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  Color now = currentTint();
  if (!useAlpha) target.a = now.a;
  // Starting from the tint of this moment keeps an interrupted fade from jumping.
  tintFrom_ = now;
  tintTo_ = target;
  tintUnscaled_ = ignoreTimeScale;
  tintStart_ = ignoreTimeScale ? Time::unscaledTime : Time::time;
  tintDuration_ = duration > 0.0f ? duration : 0.0f;
}

Color Graphic::currentTint() const {
  // Also guards the division below.
  if (tintDuration_ <= 0.0f) return tintTo_;
  float now = tintUnscaled_ ? Time::unscaledTime : Time::time;
  float t = (now - tintStart_) / tintDuration_;
  return Color::Lerp(tintFrom_, tintTo_, t);
}

}  // namespace engine
