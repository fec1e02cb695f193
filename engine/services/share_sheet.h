#pragma once
#include <optional>
#include <string>

namespace engine {

// The desktop's share sheet: the title and the text go to the clipboard, where the
// player pastes them into whatever they share with. Without a clipboard (no window)
// they go to the log.
class ShareSheet {
 public:
  struct Shared {
    std::string title;
    std::string text;
    bool copied = false;  // reached the clipboard
  };
  // True when the clipboard now holds the share.
  static bool Share(const std::string& title, const std::string& text);
  // The last share of this run.
  static const std::optional<Shared>& last();
  static void Reset();
};

}  // namespace engine
