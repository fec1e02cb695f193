/*
 * Builds a level root's content once and keeps the builder's error text.
 */
#include "src/game/level_content.h"

namespace rr {

void LevelContent::Build() {
  if (built_) return;
  built_ = true;
  if (build) error_ = build(*gameObject());
}

}  // namespace rr
