/*
 * Opens a library with dlopen and looks up its symbols, gathering failures in error_, so ok()
 * stays false after the first.
 */
#include "engine/backends/desktop/shared_library.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
  // Lazy binding: only the functions called get resolved.
  handle_ = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = "cannot open " + soname_ + " (" + (why ? why : "unknown error") + ")";
  }
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* p = dlsym(handle_, name);
  if (!p) {
    // Missing symbols a and b read as "<soname> lacks a, b".
    error_ += error_.empty() ? soname_ + " lacks " : ", ";
    error_ += name;
  }
  return p;
}

}  // namespace engine
