/*
 * Forwards crash catching to the page, which receives the report path, the temporary path and the
 * version as JavaScript strings. These are copies, so the Target need not outlive Install, which
 * returns true once the page's call has returned.
 */
#include "engine/backends/web/page_crash_catcher.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {
// clang-format off
EM_JS(int, installOnPage, (const char* report, const char* temp, const char* version), {
  Module.ringrider.installCrash(UTF8ToString(report), UTF8ToString(temp), UTF8ToString(version));
  return 1;
});
EM_JS(void, uninstallOnPage, (), { Module.ringrider.uninstallCrash(); });
// clang-format on
}  // namespace

PageCrashCatcher& PageCrashCatcher::get() {
  static PageCrashCatcher& catcher = *new PageCrashCatcher;
  return catcher;
}

bool PageCrashCatcher::Install(const Target& t) {
  return installOnPage(t.report.c_str(), t.temp.c_str(), t.version.c_str()) != 0;
}

void PageCrashCatcher::Uninstall() {
  uninstallOnPage();
}

}  // namespace engine
