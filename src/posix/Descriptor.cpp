/*
 * Opens files clear of the standard streams and writes to them in full; openHigh passes the result
 * of its open, good or -1, through aboveStdio before a Descriptor owns it.
 */
#include "posix/Descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

namespace flightsim {

void Descriptor::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int aboveStdio(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  // close may overwrite errno, and the caller reads the cause of a failed fcntl from it.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return moved;
}

Descriptor openHigh(int dirFd, const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::openat(dirFd, path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return Descriptor(aboveStdio(fd));
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so ENOSPC is returned for it and the loop cannot spin.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string errnoText(int err) {
  return std::generic_category().message(err);
}

bool ignoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  return ::sigaction(SIGXFSZ, &ignore, nullptr) == 0;
}

}  // namespace flightsim
