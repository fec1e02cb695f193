/*
 * Holds the folder by an exclusive flock on a descriptor kept in fd_; closing that descriptor
 * gives the lock up.
 */
#include "engine/backends/desktop/flock_data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FlockDataFolderLock& FlockDataFolderLock::get() {
  // Never destroyed: the lock is the process's until it ends.
  static FlockDataFolderLock& lock = *new FlockDataFolderLock;
  return lock;
}

DataFolderLock::Result FlockDataFolderLock::Acquire(const std::filesystem::path& folder,
                                                    std::string& error) {
  // Two descriptors of one folder conflict even within a process, so without this, acquiring the
  // same folder again would report HeldElsewhere.
  Release();
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return Result::Unavailable;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first, since close may overwrite errno.
    int err = errno;
    ::close(fd);
    // Another holder is no error: the error string stays untouched.
    if (err == EWOULDBLOCK) return Result::HeldElsewhere;
    error = std::strerror(err);
    return Result::Unavailable;
  }
  fd_ = fd;
  return Result::Locked;
}

void FlockDataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
