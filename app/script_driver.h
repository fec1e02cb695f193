#pragma once
#include <istream>
#include <string>

namespace rr {

// Plays the game from a script, one command a line, printing one result line per
// command. Exit codes: 0 every line ran and every expectation held, 1 a failed
// expectation or action, 2 a script error (unknown command, bad number).
class ScriptDriver {
 public:
  static int Run(std::istream& in, const std::string& sourceName);
};

}  // namespace rr
