#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace rr {

// The loading scene's bar and its "Loading N%" caption.
class LoadingProgressBar : public engine::Component {
 public:
  float mf_Percentage = 0.0f;
  engine::Ref<engine::Text> LoadingPer;
  engine::Ref<engine::Image> LoadingBar;

  void Update() override;

  // "Loading " + whole percent + "%".
  static std::string Caption(float percentage);
  // The bar's fill for a percentage, kept inside 0..1.
  static float Fill(float percentage);
};

}  // namespace rr
