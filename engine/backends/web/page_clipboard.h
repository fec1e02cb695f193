#pragma once
#include "engine/platform/clipboard.h"

namespace engine {

// The browser's clipboard. Writing is asynchronous and may be refused (no focus, no
// permission); the page logs a refusal when it comes.
class PageClipboard final : public Clipboard {
 public:
  static PageClipboard& get();
  bool SetText(const std::string& text, std::string& error) override;

 private:
  PageClipboard() = default;
};

}  // namespace engine
