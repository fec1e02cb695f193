#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// A regular file mapped read-only: its bytes come from the page cache as they are
// touched instead of being copied in whole, so a reader that looks at a few tables of
// a large file (a font) pays for those pages only.
class MappedFile {
 public:
  MappedFile() = default;
  // Unmapped, with error() naming the file and why, when it cannot be opened, is not a
  // regular file, is empty or cannot be mapped.
  explicit MappedFile(const std::filesystem::path& path);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  explicit operator bool() const { return data_ != nullptr; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  const std::string& error() const { return error_; }

 private:
  void unmap();

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::string error_;
};

}  // namespace engine
