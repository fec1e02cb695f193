#pragma once
#include <filesystem>

namespace engine {

// The user's base folder for one kind of file: $<xdgVariable> when it is an absolute
// path (relative ones are to be ignored, so a stray value cannot scatter files), else
// the home folder joined with `homeFallback` (".local/share", ".config").
std::filesystem::path XdgBaseDir(const char* xdgVariable,
                                 const std::filesystem::path& homeFallback);

}  // namespace engine
