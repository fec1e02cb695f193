#pragma once
#include <string>

namespace engine {

// The shortest decimal text that reads back as the same float, in fixed or scientific
// notation, whichever is shorter (fixed on a tie): what std::to_chars writes for a
// float, for standard libraries that do not have that overload (libc++ before 14).
std::string ShortestFloatText(float value);

}  // namespace engine
