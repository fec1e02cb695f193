#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace rr {

// Keeps an icon right before a text whose length changes (a coin before its amount), the
// two centred together on the object that carries this: the number never drifts away
// from its coin.
class IconBesideText : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  engine::Ref<engine::RectTransform> icon;
  float gap = 14.0f;

  void Start() override;
  void LateUpdate() override;

 private:
  void place();
  float placedFor_ = -1.0f;
};

}  // namespace rr
