#pragma once

namespace rr {

// A component that wants a word each time the menu page it sits on is shown.
class PageShownListener {
 public:
  virtual ~PageShownListener() = default;
  virtual void OnPageShown() = 0;
};

}  // namespace rr
