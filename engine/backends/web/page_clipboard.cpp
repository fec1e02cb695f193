/*
 * Hands text to the page's copy function and turns its answer into SetText's result. True means
 * the page accepted the request; error is written only when it did not.
 */
#include "engine/backends/web/page_clipboard.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
// clang-format off
EM_JS(int, writeClipboard, (const char* text), {
  return Module.ringrider.copy(UTF8ToString(text)) ? 1 : 0;
});
// clang-format on
}  // namespace

PageClipboard& PageClipboard::get() {
  static PageClipboard& clipboard = *new PageClipboard;
  return clipboard;
}

bool PageClipboard::SetText(const std::string& text, std::string& error) {
  if (writeClipboard(text.c_str())) return true;
  error = "this browser gives the page no clipboard";
  return false;
}

}  // namespace engine
