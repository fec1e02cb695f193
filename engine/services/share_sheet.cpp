#include "engine/services/share_sheet.h"

#include "engine/backends/desktop/sdl_library.h"
#include "engine/core/log.h"

namespace engine {

namespace {
std::optional<ShareSheet::Shared>& lastShare() {
  static std::optional<ShareSheet::Shared> s;
  return s;
}
}  // namespace

bool ShareSheet::Share(const std::string& title, const std::string& text) {
  Shared s{title, text, false};
  if (SdlLibrary::isUp(SDL_INIT_VIDEO)) {
    std::string clip = title + "\n" + text;
    s.copied = sdl().SetClipboardText(clip.c_str()) == 0;
    if (!s.copied) Log::Warning("share: the clipboard refused the text: ", sdl().GetError());
  }
  if (!s.copied) Log::Info("share: ", title, ": ", text);
  lastShare() = s;
  return s.copied;
}

const std::optional<ShareSheet::Shared>& ShareSheet::last() {
  return lastShare();
}

void ShareSheet::Reset() {
  lastShare().reset();
}

}  // namespace engine
