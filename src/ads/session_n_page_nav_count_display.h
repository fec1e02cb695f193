#pragma once
#include "engine/core/component.h"
#include "src/shared/ad_enums.h"

namespace rr {

// A debug label on a text widget: the launch counter, or the visit counter of one page,
// as stored half a second after the label first shows.
class Session_N_PageNav_CountDisplay : public engine::Component {
 public:
  bool isSessionNavteCount = false;
  PageType pageType = PageType::Menu;

  void Start() override;
  void ShowCount();
};

}  // namespace rr
