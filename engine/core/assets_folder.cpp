#include "engine/core/assets_folder.h"

#include <algorithm>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isInside(const fs::path& file, const fs::path& folder) {
  return std::mismatch(file.begin(), file.end(), folder.begin(), folder.end()).second ==
         folder.end();
}

}  // namespace

std::vector<fs::path> AssetsFolder::Candidates() {
  std::vector<fs::path> folders;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back((exe.parent_path() / RR_INSTALLED_ASSETS_DIR).lexically_normal());
  fs::path here = fs::absolute("assets", ec);
  if (!ec) folders.push_back(here);
  // The source tree only for programs of its own build: an installed copy never
  // falls back on the checkout it was built from.
  fs::path build = fs::weakly_canonical(RR_BUILD_DIR, ec);
  if (!ec && !exe.empty() && isInside(exe, build)) folders.push_back(RR_SOURCE_ASSETS_DIR);
  return folders;
}

fs::path AssetsFolder::Find() {
  for (const fs::path& folder : Candidates()) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return folder;
  }
  return {};
}

}  // namespace engine
