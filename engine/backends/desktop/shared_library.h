#pragma once
#include <string>

namespace engine {

// A shared library opened at run time by its soname, for libraries only some runs need
// (a window, downloads): a run without them pays for none of their dependencies.
// It stays open for the rest of the process, since the library's own threads and exit
// handlers may run to the very end.
class SharedLibrary {
 public:
  explicit SharedLibrary(const char* soname);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // True while the library opened and every symbol asked for was found.
  bool ok() const { return error_.empty(); }
  // Why not, naming the library and every missing symbol.
  const std::string& error() const { return error_; }

  // Sets fn to the symbol's address, or to null and adds the symbol to error().
  template <class F>
  void find(F& fn, const char* name) {
    fn = reinterpret_cast<F>(symbol(name));
  }

 private:
  void* symbol(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
