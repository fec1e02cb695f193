/*
 * Ends a job as failed or as a whole body that passed its check, and reads file addresses through
 * those same two endings. ReadFile looks at the cancelled flag once, before opening anything.
 */
#include "engine/net/net_job.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/regular_file.h"

namespace engine {

size_t NetJob::cap() const {
  return kind == WebRequest::Kind::Picture ? limits.maxPictureBytes : limits.maxDocumentBytes;
}

void NetJob::Fail(WebRequest::Result r, const std::string& why) {
  result = r;
  error = url + ": " + why;
  body.clear();
}

void NetJob::Conclude() {
  if (check) {
    if (std::string why = check(body); !why.empty())
      return Fail(WebRequest::Result::DataProcessingError, why);
  }
  result = WebRequest::Result::Success;
}

namespace {
std::string filePath(std::string_view url, bool& local) {
  std::string_view rest = url.substr(url.find(':') + 1);
  local = true;
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    // With no slash after the host, find returns npos; the minimum makes the rest all host and
    // leaves the path empty.
    size_t slash = std::min(rest.find('/'), rest.size());
    std::string_view host = rest.substr(0, slash);
    local = host.empty() || host == "localhost";
    rest.remove_prefix(slash);
  }
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // An escape that is cut short or not hexadecimal, such as "%4" or "%zz", stays as written; the
    // test also keeps stoi from throwing.
    if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) && hex(rest[i + 2])) {
      path += static_cast<char>(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}
}  // namespace

void NetJob::ReadFile() {
  if (cancelled.load()) return Fail(WebRequest::Result::ConnectionError, "aborted");
  bool local = true;
  const std::string path = filePath(url, local);
  if (!local) return Fail(WebRequest::Result::ConnectionError, "a file of another machine");
  RegularFile in(path);
  if (!in)
    return Fail(WebRequest::Result::ConnectionError, "cannot read " + path + ": " + in.reason());
  // Refuses an oversized file before any of it is read.
  if (in.size() > cap())
    return Fail(WebRequest::Result::DataProcessingError,
                "larger than " + std::to_string(cap()) + " bytes");
  std::optional<std::string> read = in.ReadAll(cap());
  if (!read)
    return Fail(WebRequest::Result::ConnectionError, "cannot read " + path + ": " + in.reason());
  body = std::move(*read);
  Conclude();
}

}  // namespace engine
