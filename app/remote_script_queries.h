#pragma once
#include <optional>
#include <string>

namespace rr {

// Script queries of the remote configuration: `config FIELD` shows a field of the ad
// configuration record, `xmlloaded` whether the common document was applied in full.
class RemoteScriptQueries {
 public:
  // The field as text (lists joined with "_", switches as 1 and 0), or none when the
  // record has no such field. "(no ad manager)" when there is no record at all.
  static std::optional<std::string> Config(const std::string& field);
  // "true", "false", or "(no reader)".
  static std::string XmlLoaded();
  // The field names, for the error of an unknown one.
  static std::string FieldNames();
};

}  // namespace rr
