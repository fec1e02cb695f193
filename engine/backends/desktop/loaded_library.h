#pragma once
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "engine/backends/desktop/shared_library.h"

// Helpers for a table of a library's functions listed as X(prefix, name): a pointer
// typed by the library's own declaration of prefix##name, and its lookup.
#define RR_LIBRARY_POINTER(prefix, name) decltype(&::prefix##name) name = nullptr;
#define RR_LIBRARY_FIND(prefix, name) lib.find(name, #prefix #name);

namespace engine {

// A table of function pointers into a library opened at run time, filled by the first
// Open from any thread and kept for the rest of the process. Table (deriving from
// LoadedLibrary<Table>) names kSoname, looks its functions up in findIn(SharedLibrary&)
// and may hide start() to initialise the library once found.
template <class Table>
class LoadedLibrary {
 public:
  // False, with why in error, when the library or one of its functions is missing.
  static bool Open(std::string& error) {
    static std::once_flag once;
    std::call_once(once, [] {
      State& s = state();
      s.library = std::make_unique<SharedLibrary>(Table::kSoname);
      s.table.findIn(*s.library);
      s.error = s.library->ok() ? s.table.start() : s.library->error();
      s.open = s.error.empty();
    });
    if (!isOpen()) error = state().error;
    return isOpen();
  }
  static bool isOpen() { return state().open.load(); }
  // The functions of an opened library; a call before Open succeeded is a bug and aborts.
  static const Table& get() {
    if (!isOpen()) {
      std::fprintf(stderr, "%s used before it was opened\n", Table::kSoname);
      std::abort();
    }
    return state().table;
  }

  // Nothing to do once the functions are found; "" or why the library cannot be used.
  std::string start() const { return {}; }

 private:
  struct State {
    std::unique_ptr<SharedLibrary> library;
    Table table;
    std::string error;
    std::atomic<bool> open{false};
  };
  // Never destroyed, and the library never closed: its threads and exit handlers may
  // call it to the very end of the process.
  static State& state() {
    static State& s = *new State;
    return s;
  }
};

}  // namespace engine
