#pragma once
#include "engine/core/component.h"

namespace rr {

// Starts a level straight from a button, without the menus.
class Dummy : public engine::Component {
 public:
  void SelectLevel(int _val);
};

}  // namespace rr
