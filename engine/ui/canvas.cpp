/*
 * Keeps the list of enabled canvases and works out how large each one draws on the current screen.
 * Enabling appends the canvas to the list and places its transform at once; disabling or
 * destroying it takes it out. The size and the transform both come from scaleFactor, which always
 * gives a positive number.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Enabled canvases; outlived by canvases still alive when the program exits.
struct Registry {
  std::vector<Canvas*> list;
  Registry() { alive = true; }
  ~Registry() { alive = false; }
  static inline bool alive = false;
};
std::vector<Canvas*>& registry() {
  static Registry r;
  return r.list;
}
void unregister(Canvas* c) {
  // At exit the static list can be destroyed before the last canvas, whose destructor still lands
  // here; the flag keeps it from touching a dead vector.
  if (!Registry::alive) return;
  auto& r = registry();
  for (auto it = r.begin(); it != r.end(); ++it)
    if (*it == c) {
      r.erase(it);
      return;
    }
}
}  // namespace

const std::vector<Canvas*>& Canvas::all() {
  return registry();
}

float Canvas::scaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize)
    return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  float rw = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
  // Mixing logarithms gives a geometric blend. With a 1280x720 reference on a 2560x720 screen, lw
  // is 1 and lh is 0: a match of 0.5 gives 2^0.5, about 1.41, while Expand takes the smaller and
  // gives 1. A zero-sized screen yields 0 or a non-finite value, and the result falls back to 1.
  float lw = std::log2(static_cast<float>(Screen::width()) / rw);
  float lh = std::log2(static_cast<float>(Screen::height()) / rh);
  if (screenMatchMode == ScreenMatchMode::Expand) {
    float s = std::exp2(std::min(lw, lh));
    return std::isfinite(s) && s > 0 ? s : 1.0f;
  }
  float m = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
  float s = std::exp2(lw + (lh - lw) * m);
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {Screen::width() / s, Screen::height() / s};
}

void Canvas::updateTransform() {
  Transform* t = transform();
  float s = scaleFactor();
  Vector3 pos(Screen::width() * 0.5f, Screen::height() * 0.5f, 0);
  if (t->parent()) {
    if (t->position() != pos) t->setPosition(pos);
  } else if (t->localPosition() != pos) {
    t->setLocalPosition(pos);
  }
  Vector3 scale(s, s, s);
  if (t->localScale() != scale) t->setLocalScale(scale);
}

void Canvas::Awake() {
  if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  auto& r = registry();
  // Removing first keeps the list free of duplicates and puts the canvas last.
  unregister(this);
  r.push_back(this);
  UiSystem::EnsureRegistered();
  updateTransform();
}

void Canvas::OnDisable() {
  unregister(this);
}
Canvas::~Canvas() {
  unregister(this);
}

}  // namespace engine
