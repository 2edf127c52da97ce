#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace flightsim {

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& o) noexcept : fd_(o.release()) {}
  Descriptor& operator=(Descriptor&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = o.release();
    }
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset();

 private:
  int fd_ = -1;
};

// fd moved to a close-on-exec descriptor above standard error (closing fd),
// so that nothing of ours can stand in for a standard stream that was
// closed. -1, with errno set, when fd is -1 or the move fails.
int aboveStdio(int fd);

// openat(2) retried on EINTR, with close-on-exec, on a descriptor that is
// never 0, 1 or 2. Invalid (with errno set) on failure.
Descriptor openHigh(int dirFd, const char* path, int flags, mode_t mode = 0);

// Writes all of bytes, retrying EINTR and short writes: 0, or the errno of
// the failure (ENOSPC for a write that took nothing).
int writeAll(int fd, std::string_view bytes);

// The system's text for an errno value ("No space left on device").
std::string errnoText(int err);

// Ignores SIGXFSZ for the whole process, so that a file-size limit shows as
// a write that fails with EFBIG, like a full disk, and never kills the
// program with the terminal still taken. False when it cannot.
bool ignoreFileSizeSignal();

}  // namespace flightsim
