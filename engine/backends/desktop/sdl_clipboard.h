#pragma once
#include "engine/platform/clipboard.h"

namespace engine {

// The desktop's clipboard, through SDL's video subsystem (the window's).
class SdlClipboard final : public Clipboard {
 public:
  static SdlClipboard& get();
  bool SetText(const std::string& text, std::string& error) override;

 private:
  SdlClipboard() = default;
};

}  // namespace engine
