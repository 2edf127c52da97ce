#include "replay/FileKeys.h"

namespace flightsim {

FileKeys::FileKeys(const Flight& flight)
    : flight_(flight), lastPass_(flight.end ? flight.end->pass : flight.lastPass) {
  own_.emplace(flight);
  events_ = &*own_;
}

FileKeys::FileKeys(const Flight& flight, FlightEvents& events)
    : flight_(flight),
      events_(&events),
      lastPass_(flight.end ? flight.end->pass : flight.lastPass) {}

void FileKeys::load(std::uint64_t pass) {
  if (started_ && pass <= loaded_) return;
  if (!started_) {
    pending_ = events_->next();
    started_ = true;
  }
  loaded_ = pass;
  key_ = 0;
  hasAnswer_ = false;
  // The passes are asked for in order: what comes before this one was
  // never asked for (the autopilot flew it).
  while (pending_ != nullptr && pending_->pass <= pass) {
    if (pending_->pass == pass) {
      if (pending_->kind == EventKind::key) key_ = pending_->key;
      if (pending_->kind == EventKind::answer) {
        const RecordedAnswer& a = pending_->answer;
        hasAnswer_ = true;
        answer_ = a.value ? SourceAnswer{SourceAnswer::Kind::typed, a.text}
                          : SourceAnswer{SourceAnswer::Kind::cancel, {}};
      }
    }
    pending_ = events_->next();
  }
}

std::string FileKeys::key(std::uint64_t pass) {
  load(pass);
  if (loaded_ != pass || key_ == 0) return {};
  return std::string(1, key_);
}

SourceAnswer FileKeys::answer(std::uint64_t pass, std::string_view) {
  load(pass);
  // Cut short while the player was typing: the answer never made it in.
  if (loaded_ != pass || !hasAnswer_) return {};
  return answer_;
}

int FileKeys::stoppedBy(std::uint64_t pass) const {
  if (!flight_.end || pass < flight_.end->pass) return 0;
  const Ending& e = flight_.end->ending;
  return e.kind == Ending::Kind::interrupted ? e.code : 0;
}

}  // namespace flightsim
