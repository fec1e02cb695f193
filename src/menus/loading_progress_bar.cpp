/*
 * On each update, turns the percentage that other code leaves in mf_Percentage into a caption and
 * a bar fill, skipping whichever widget is not set.
 */
#include "src/menus/loading_progress_bar.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace rr {

std::string LoadingProgressBar::Caption(float percentage) {
  // Kept inside int range so a wild value cannot overflow the conversion.
  float p = std::isfinite(percentage) ? engine::Mathf::Clamp(percentage, -1e9f, 1e9f) : 0.0f;
  // Truncation drops the fraction, so 99.9 still reads 99%.
  long whole = static_cast<long>(std::trunc(p));
  return "Loading " + std::to_string(whole) + "%";
}

float LoadingProgressBar::Fill(float percentage) {
  if (!std::isfinite(percentage)) return 0.0f;
  return engine::Mathf::Clamp01(percentage / 100.0f);
}

void LoadingProgressBar::Update() {
  if (LoadingPer) LoadingPer->text = Caption(mf_Percentage);
  if (LoadingBar) LoadingBar->fillAmount = Fill(mf_Percentage);
}

}  // namespace rr
