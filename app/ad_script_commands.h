#pragma once
#include <string>
#include <vector>

namespace rr {

// The script driver's "ad" words: what the desktop ad network shows, and the viewer's
// and the network's controls. `args` are the words after "ad".
class AdScriptCommands {
 public:
  struct Result {
    int code = 0;  // 0 done, 1 failed, 2 script error
    std::string text;
  };
  // Whether the words are a query (nothing, or one of the query names) or an action.
  static bool IsQuery(const std::vector<std::string>& args);
  // `used` tells how many of the words the query took (the rest is an expectation).
  static Result Query(const std::vector<std::string>& args, size_t& used);
  static Result Run(const std::vector<std::string>& args);
};

}  // namespace rr
