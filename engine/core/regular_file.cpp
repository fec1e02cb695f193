/*
 * Opens a path for reading if it names a regular file, and reads it whole up to a limit. The
 * constructor ends with either an open descriptor and its size or a refusal that says why. ReadAll
 * works on that descriptor and reports its own failures through refuse as well. Read joins both
 * steps for callers that want just the text or the error.
 */
#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

namespace {
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  return "not a regular file";
}
}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path) : path_(path) {
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, because the stat call below may overwrite errno.
    const int e = errno;
    missing_ = e == ENOENT;
    struct stat st {};
    if (missing_)
      refuse("no such file");
    else if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      refuse(kindOf(st.st_mode));  // a socket cannot be opened at all
    else
      refuse(std::string("cannot be read (") + std::strerror(e) + ")");
    return;
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the answer holds for the very file that will
  // be read even if the path is replaced meanwhile.
  const bool statted = ::fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    ::close(fd);
    refuse(statted ? kindOf(st.st_mode) : "cannot be read");
    return;
  }
  // A regular file never blocks; reads go on as usual from here.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
}

RegularFile::~RegularFile() {
  close();
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      missing_(other.missing_),
      size_(other.size_),
      error_(std::move(other.error_)),
      reason_(std::move(other.reason_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    close();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    missing_ = other.missing_;
    size_ = other.size_;
    error_ = std::move(other.error_);
    reason_ = std::move(other.reason_);
  }
  return *this;
}

void RegularFile::close() {
  if (fd_ >= 0) ::close(fd_);
  // With -1 here a second close does nothing, as when the destructor follows a refusal.
  fd_ = -1;
}

void RegularFile::refuse(std::string why) {
  // Once closed, a later ReadAll returns nothing and leaves this message in place.
  close();
  reason_ = std::move(why);
  error_ = path_.filename().string() + ": " + reason_ + " (" + path_.string() + ")";
}

std::optional<std::string> RegularFile::ReadAll(std::uint64_t limit) {
  if (fd_ < 0) return std::nullopt;
  if (size_ > limit) {
    refuse("larger than " + std::to_string(limit) + " bytes");
    return std::nullopt;
  }
  std::string out;
  out.resize(static_cast<size_t>(size_));
  size_t got = 0;
  char more[4096];
  while (true) {
    // Into the string while the size read at opening lasts, then on in pieces: the file
    // may grow under us, and it still must not pass the limit.
    char* at = got < out.size() ? out.data() + got : more;
    // Once the string is full, reads go to the spare buffer, so even an unchanged file takes one
    // more read to meet its end. A file of 100 bytes that grows to 130 fills the string, then gets
    // 30 appended.
    size_t room = got < out.size() ? out.size() - got : sizeof more;
    ssize_t n = ::read(fd_, at, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
      return std::nullopt;
    }
    if (n == 0) break;
    if (at == more) {
      // Checked before appending, so the string never passes the limit; exactly the limit is
      // allowed.
      if (out.size() + static_cast<size_t>(n) > limit) {
        refuse("larger than " + std::to_string(limit) + " bytes");
        return std::nullopt;
      }
      out.append(more, static_cast<size_t>(n));
      // Keeps got equal to the string's size, so the next read goes to the spare buffer again.
      got = out.size();
    } else {
      got += static_cast<size_t>(n);
    }
  }
  // Matters when the file shrank after opening: 100 bytes expected and 60 read leaves 40 zero
  // bytes to cut off.
  out.resize(got);
  return out;
}

std::optional<std::string> RegularFile::Read(const std::filesystem::path& path, std::string& error,
                                             std::uint64_t limit) {
  RegularFile f(path);
  std::optional<std::string> text = f.ReadAll(limit);
  // On success the caller's error string is left as it was.
  if (!text) error = f.error();
  return text;
}

}  // namespace engine
