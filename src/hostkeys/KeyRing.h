#pragma once

#include <array>
#include <cstddef>

namespace flightsim {

// A fixed queue of keys typed ahead. When full, further keys are dropped: a
// flood of keys must not build a backlog that plays on for many passes.
template <typename T, std::size_t N>
class KeyRing {
 public:
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void clear() { head_ = count_ = 0; }
  void push(T v) {
    if (count_ == N) return;
    items_[(head_ + count_) % N] = v;
    ++count_;
  }
  // Ahead of the oldest; when full, the newest goes to make room.
  void pushFront(T v) {
    if (count_ == N) --count_;
    head_ = (head_ + N - 1) % N;
    items_[head_] = v;
    ++count_;
  }
  // The oldest and the newest item; only while not empty.
  T& front() { return items_[head_]; }
  const T& front() const { return items_[head_]; }
  T& back() { return items_[(head_ + count_ - 1) % N]; }
  T pop() {
    T v = items_[head_];
    head_ = (head_ + 1) % N;
    --count_;
    return v;
  }

 private:
  std::array<T, N> items_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace flightsim
