#pragma once

#include <sys/types.h>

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

// openat(2) with close-on-exec, on a descriptor that is never 0, 1 or 2 (so
// that nothing of ours can stand in for a standard stream that was closed).
// Invalid (with errno set) on failure.
Descriptor openHigh(int dirFd, const char* path, int flags, mode_t mode = 0);

}  // namespace flightsim
