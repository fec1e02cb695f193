#pragma once
#include <curl/curl.h>

#include <string>

#include "engine/backends/desktop/loaded_library.h"

// Every libcurl function the engine calls.
// clang-format off
#define RR_CURL_FUNCTIONS(X)                                                                            \
  X(curl_, easy_cleanup) X(curl_, easy_getinfo) X(curl_, easy_init) X(curl_, easy_setopt)               \
  X(curl_, easy_strerror) X(curl_, global_init) X(curl_, multi_add_handle) X(curl_, multi_cleanup)      \
  X(curl_, multi_info_read) X(curl_, multi_init) X(curl_, multi_perform) X(curl_, multi_poll)           \
  X(curl_, multi_remove_handle) X(curl_, multi_wakeup) X(curl_, slist_append) X(curl_, slist_free_all)
// clang-format on

namespace engine {

// libcurl, opened by the first download, so a run that downloads nothing never loads it
// and its dependencies. The functions, without their curl_ prefix, keep the types of
// libcurl's declarations.
struct CurlLibrary : LoadedLibrary<CurlLibrary> {
  RR_CURL_FUNCTIONS(RR_LIBRARY_POINTER)

  static constexpr const char* kSoname = "libcurl.so.4";
  void findIn(SharedLibrary& lib){RR_CURL_FUNCTIONS(RR_LIBRARY_FIND)} std::string start() const {
    if (global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) return {};
    return std::string(kSoname) + " does not initialise";
  }
};

// Shorthand at the call sites: curl().easy_init().
inline const CurlLibrary& curl() {
  return CurlLibrary::get();
}

}  // namespace engine
