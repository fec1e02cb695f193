#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A file that a player or a game maker can put anything in place of: levels, bikes,
// ghosts, cached sounds, settings, pad mappings. Only a regular file is opened; a
// folder, FIFO, socket or device at the path is refused at once (it is opened without
// blocking, then looked at), so a reader neither waits for ever nor throws on it.
// Every error names the file: "level_20.json: a folder, not a file (/full/path)".
class RegularFile {
 public:
  // Far above any file of ours; what is larger is refused instead of read into memory.
  static constexpr std::uint64_t kReadLimit = std::uint64_t{256} << 20;

  explicit RegularFile(const std::filesystem::path& path);
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  explicit operator bool() const { return fd_ >= 0; }
  // Nothing at the path at all, for readers to whom that is no fault.
  bool missing() const { return missing_; }
  const std::string& error() const { return error_; }
  // The error without the file's names: "a folder, not a file".
  const std::string& reason() const { return reason_; }
  // Open for reading, blocking as usual; -1 when refused.
  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }

  // The rest of the file, or nullopt (error() says why) on a read error or past `limit`.
  std::optional<std::string> ReadAll(std::uint64_t limit = kReadLimit);

  // Opens and reads in one; `error` is set when it returns nullopt.
  static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error,
                                         std::uint64_t limit = kReadLimit);

 private:
  void refuse(std::string why);
  void close();

  std::filesystem::path path_;
  int fd_ = -1;
  bool missing_ = false;
  std::uint64_t size_ = 0;
  std::string error_, reason_;
};

}  // namespace engine
