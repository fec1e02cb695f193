#pragma once
#include <string>

namespace engine {

// The system clipboard, as the backend in use reaches it: the desktop's while its window
// is open; none headless.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // True when the clipboard now holds `text`; false with why in `error`.
  virtual bool SetText(const std::string& text, std::string& error) = 0;

  // The clipboard start-up chose; null: there is none.
  static void Use(Clipboard* clipboard) { current_ = clipboard; }
  static Clipboard* current() { return current_; }

 private:
  static inline Clipboard* current_ = nullptr;
};

}  // namespace engine
