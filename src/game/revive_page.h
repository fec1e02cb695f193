#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace rr {

// The revive offer's countdown ring. When it runs out the HUD hears
// "Btn_ReviveCancel", as if the player had declined.
class RevivePage : public engine::Component {
 public:
  static constexpr float kDefaultTime = 5.0f;

  engine::Ref<engine::Image> ReviveImage;
  engine::Ref<engine::Text> Text_Count;  // the whole seconds left, inside the ring
  float time = kDefaultTime;

  static inline float temptimer = kDefaultTime;
  static inline bool IsRevive = false;
  // True while a rewarded video covers the screen; the ad framework fills it. A video
  // watched to the end must not find the ride already failed behind it.
  static inline std::function<bool()> videoShowing;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace rr
