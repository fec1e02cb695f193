/*
 * Passes an address to the page's openTab and maps the answer: success returns true and leaves
 * error untouched, refusal returns false with a fixed message in error.
 */
#include "engine/backends/web/tab_address_launcher.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
// clang-format off
EM_JS(int, openTab, (const char* address), {
  return Module.ringrider.openTab(UTF8ToString(address)) ? 1 : 0;
});
// clang-format on
}  // namespace

TabAddressLauncher& TabAddressLauncher::get() {
  static TabAddressLauncher& launcher = *new TabAddressLauncher;
  return launcher;
}

bool TabAddressLauncher::Launch(const std::string& address, std::string& error) {
  if (openTab(address.c_str())) return true;
  error = "the browser refused to open a tab";
  return false;
}

}  // namespace engine
