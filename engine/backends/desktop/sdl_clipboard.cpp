/*
 * Hands text to the clipboard through SDL, provided its video subsystem is up.
 */
#include "engine/backends/desktop/sdl_clipboard.h"

#include "engine/backends/desktop/sdl_library.h"

namespace engine {

SdlClipboard& SdlClipboard::get() {
  static SdlClipboard& clipboard = *new SdlClipboard;
  return clipboard;
}

bool SdlClipboard::SetText(const std::string& text, std::string& error) {
  if (!SdlLibrary::isUp(SDL_INIT_VIDEO)) {
    error = "no window";
    return false;
  }
  // c_str() passes no length, so text is cut at an embedded NUL.
  if (sdl().SetClipboardText(text.c_str()) == 0) return true;
  error = sdl().GetError();
  return false;
}

}  // namespace engine
