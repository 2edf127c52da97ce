#pragma once

// The shared terminal host with keys from a pipe and no terminal to draw on:
// each update is kept as a console would show it, the card drawn over the
// picture with the console's own bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "hosts/HostCards.h"
#include "hosts/TerminalHost.h"

namespace flightsim::testing {

inline std::string cardText(const Card& card) {
  std::string s;
  for (const std::string& row : card.rows) s += row + "\n";
  return s;
}

class PipeHost final : public TerminalHost {
 public:
  PipeHost(int fd, double pace) : TerminalHost(fd, pace) {}
  void close(bool) override {}

  struct Update {
    ScreenModel shown;  // the picture with the card over it
    std::string card;   // the card's rows, empty when none was up
    Clock::time_point at;
  };

  // The updates around the cards: each with a card up, and the last one
  // before and the first one after (not every update, so that thousands of
  // passes keep no thousands of screens).
  std::vector<Update> cardUpdates() const {
    std::lock_guard lock(mutex_);
    return kept_;
  }
  Update last() const {
    std::lock_guard lock(mutex_);
    return last_;
  }
  int presents() const {
    std::lock_guard lock(mutex_);
    return presents_;
  }
  // The cards in the order they went up.
  std::vector<std::string> cardsShown() const {
    std::lock_guard lock(mutex_);
    return cards_;
  }
  // Waits until count cards have gone up, or for at most timeout.
  bool waitForCards(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return cards_.size() >= count; });
  }

  // Waits until ready(cards shown, last update, presents) holds, for at
  // most timeout. All three are read under one lock, so none is stale
  // against the others; the wait sleeps until the next update.
  template <class Ready>
  bool waitUntil(Ready ready, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return ready(cards_, last_, presents_); });
  }

  using TerminalHost::hint;

 protected:
  void present() override {
    Update u{screen_, card() ? cardText(*card()) : std::string(), Clock::now()};
    if (card()) u.shown.feed(cardBytes(*card()));
    std::lock_guard lock(mutex_);
    const bool carded = !u.card.empty();
    const bool wasCarded = presents_ > 0 && !last_.card.empty();
    if (carded && last_.card != u.card) cards_.push_back(u.card);
    if (carded && !wasCarded && presents_ > 0 && !lastKept_) kept_.push_back(last_);
    lastKept_ = carded || wasCarded;
    if (lastKept_) kept_.push_back(u);
    last_ = std::move(u);
    ++presents_;
    changed_.notify_all();
  }
  void leaveTerminal() override {}
  void enterTerminal() override {}

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Update last_;
  bool lastKept_ = false;
  int presents_ = 0;
  std::vector<Update> kept_;
  std::vector<std::string> cards_;
};

// Answers the cards as they go up, each after a delay, one reply a card
// (the bytes typed at it). A card beyond the replies, or a card awaited
// that does not go up within cardDeadline, stops the run with SIGTERM and
// fails the test, so that it fails instead of hanging.
class CardAnswers {
 public:
  CardAnswers(const PipeHost& host, int keyFd, std::vector<std::string> replies,
              std::chrono::milliseconds delay)
      : thread_([this, &host, keyFd, replies, delay] {
          for (std::size_t n = 0;; ++n) {
            // The card after the last reply is none the test expects: wait
            // for it only until the test ends.
            const auto waited = waitUntil(host, n + 1, n < replies.size());
            if (waited == Waited::ended) return;
            if (waited == Waited::tooLong) {
              ADD_FAILURE() << "card " << n + 1 << " (to be answered \"" << replies[n]
                            << "\") did not go up within " << cardDeadline.count() << " s";
              ::kill(::getpid(), SIGTERM);
              return;
            }
            if (n >= replies.size()) {
              if (!doneWithin(std::chrono::seconds(3))) {
                ADD_FAILURE() << "card " << n + 1 << " went up with no reply for it and stayed";
                ::kill(::getpid(), SIGTERM);
              }
              return;
            }
            if (doneWithin(delay)) return;
            const std::string& r = replies[n];
            if (::write(keyFd, r.data(), r.size()) != static_cast<ssize_t>(r.size())) return;
          }
        }) {}
  ~CardAnswers() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }

 private:
  bool done() {
    std::lock_guard lock(mutex_);
    return done_;
  }
  bool doneWithin(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, wait, [this] { return done_; });
  }
  enum class Waited { up, ended, tooLong };
  // Waits in short steps, so that the end of the test is seen at once.
  Waited waitUntil(const PipeHost& host, std::size_t cards, bool expected) {
    const auto deadline = std::chrono::steady_clock::now() + cardDeadline;
    while (!done()) {
      if (host.waitForCards(cards, std::chrono::milliseconds(20))) return Waited::up;
      if (expected && std::chrono::steady_clock::now() > deadline) return Waited::tooLong;
    }
    return Waited::ended;
  }

  // Long for a card even on a loaded machine: each goes up in milliseconds.
  static constexpr std::chrono::seconds cardDeadline{15};

  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace flightsim::testing
