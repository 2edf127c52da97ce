/*
 * Closes descriptors and opens files on numbers from 3 up, duplicating a lower one and closing the
 * original.
 */
#include "recorder/Descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace flightsim {

void Descriptor::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Descriptor openHigh(int dirFd, const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::openat(dirFd, path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 || fd > 2) return Descriptor(fd);
  const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  // Kept across close, which may change errno and hide why the duplication failed.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return Descriptor(high);
}

}  // namespace flightsim
