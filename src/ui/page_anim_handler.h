#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace rr {

class TweenHandler;

// Plays every animated element of a page together: forward to show it, in reverse
// to hide it. The caller makes the page visible before showing it; hiding leaves
// the page active with its elements off-screen, shrunk, transparent or empty.
class PageAnimHandler : public engine::Component {
 public:
  // The elements active when the page was first switched on, root first, then depth
  // first in sibling order.
  std::vector<engine::Ref<TweenHandler>> Tween_Objs;

  void Awake() override;

  void Call_TweenIn();
  void Call_TweenOut();
};

}  // namespace rr
