/*
 * Maps a regular file into memory for reading. The constructor leaves either a mapping or a
 * message in error_, and relies on RegularFile to open the file and check its kind. A move empties
 * the source, so each mapping is unmapped once.
 */
#include "engine/core/mapped_file.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/regular_file.h"

namespace engine {

MappedFile::MappedFile(const std::filesystem::path& path) {
  RegularFile file(path);
  if (!file) {
    error_ = file.error();
    return;
  }
  const std::string name = path.filename().string() + " (" + path.string() + ")";
  // mmap fails on a length of zero, so this case gets its own message.
  if (file.size() == 0) {
    error_ = name + ": an empty file";
    return;
  }
  if (file.size() > RegularFile::kReadLimit) {
    error_ = name + ": too large";
    return;
  }
  const auto bytes = static_cast<std::size_t>(file.size());
  // The mapping outlives the descriptor, which closes when `file` goes out of scope.
  void* map = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, file.fd(), 0);
  if (map == MAP_FAILED) {
    error_ = name + ": cannot be mapped (" + std::strerror(errno) + ")";
    return;
  }
  data_ = static_cast<const std::uint8_t*>(map);
  size_ = bytes;
}

MappedFile::~MappedFile() {
  unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      error_(std::move(other.error_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // Without this check a self-move would unmap the bytes it is about to keep.
  if (this != &other) {
    unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    error_ = std::move(other.error_);
  }
  return *this;
}

void MappedFile::unmap() {
  if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace engine
