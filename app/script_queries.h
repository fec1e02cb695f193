#pragma once
#include <string>
#include <vector>

namespace rr::script {

// Runs the query at w[at]; returns the value shown. `used` tells how many of the words
// the query took (the rest is the expectation).
std::string query(const std::vector<std::string>& w, size_t at, size_t& used);
bool isQuery(const std::string& command);
// Whether the analytics event was recorded in this run.
bool recorded(const std::string& event);

}  // namespace rr::script
