#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// An append-only file of one record a line, rotated when it reaches a size cap:
// "events.jsonl" is the current file, "events.1.jsonl" the one before it, and so on
// up to `keepFiles` files in all. A file that cannot be written loses the lines, never
// the program: the first failure is reported once, the next success says so again.
// Not thread-safe: the owner serialises calls.
class EventLog {
 public:
  struct Options {
    std::filesystem::path file;                    // e.g. <data>/events.jsonl
    std::uintmax_t maxBytes = 5u * 1024u * 1024u;  // per file
    int keepFiles = 3;                             // the current file included
  };

  explicit EventLog(Options options);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Writes `line` and a line break, flushed. False when it was lost.
  bool Append(const std::string& line);
  void Close();

  const Options& options() const { return options_; }
  // The path of rotated file n (0 is the current file).
  std::filesystem::path RotatedPath(int n) const;

 private:
  bool open();
  void rotate();
  void reportFailure(const std::string& what);

  Options options_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
  bool failing_ = false;
};

}  // namespace engine
