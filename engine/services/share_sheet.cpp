/*
 * Puts the title and text, joined by a newline, on the clipboard or else in the log, and keeps the
 * latest outcome in one static that `last` exposes and `Reset` empties.
 */
#include "engine/services/share_sheet.h"

#include "engine/core/log.h"
#include "engine/platform/clipboard.h"

namespace engine {

namespace {
std::optional<ShareSheet::Shared>& lastShare() {
  static std::optional<ShareSheet::Shared> s;
  return s;
}
}  // namespace

bool ShareSheet::Share(const std::string& title, const std::string& text) {
  Shared s{title, text, false};
  if (Clipboard* clipboard = Clipboard::current()) {
    std::string why;
    s.copied = clipboard->SetText(title + "\n" + text, why);
    if (!s.copied) Log::Warning("share: the clipboard refused the text: ", why);
  }
  // Reached both without a clipboard and after a refusal, as `copied` stays false.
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
