#pragma once
#include "engine/backends/desktop/loaded_library.h"
#include "engine/backends/gl/epoxy_functions.h"

namespace engine {

// libepoxy, opened with the first window; once open, the GL drawing calls through it.
struct EpoxyLibrary : LoadedLibrary<EpoxyLibrary>, EpoxyFunctions {
  static constexpr const char* kSoname = "libepoxy.so.0";
  void findIn(SharedLibrary& lib){RR_GL_FUNCTIONS(RR_LIBRARY_FIND)} std::string start() const {
    openedEpoxy = this;
    return {};
  }
};

}  // namespace engine
