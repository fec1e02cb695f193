#pragma once
#include <filesystem>

namespace engine {

// Creates an empty file beside `target` under a name no other writer uses (this process
// or another), for writing the new contents and then renaming it over `target`. Empty,
// with errno set, when none can be made. Temporary files of `target` left by writers
// that died before renaming theirs are removed on the way.
std::filesystem::path ReserveTempFile(const std::filesystem::path& target);

}  // namespace engine
