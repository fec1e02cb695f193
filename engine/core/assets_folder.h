#pragma once
#include <filesystem>
#include <vector>

namespace engine {

// Where the data designers edit (levels, bikes, the sample remote documents) is read
// from. An installed game keeps it beside its executable (bin/../share/<game>), so it
// runs from any working folder; else ./assets of the working folder, and for a program
// of the build tree the project's assets/ it was configured from.
class AssetsFolder {
 public:
  // The folders looked in, first choice first.
  static std::vector<std::filesystem::path> Candidates();
  // The first candidate that exists; empty when none does.
  static std::filesystem::path Find();
};

}  // namespace engine
