#include "replay/FileKeys.h"

namespace flightsim {

FileKeys::FileKeys(const Flight& flight)
    : flight_(flight), lastPass_(flight.end ? flight.end->pass : flight.lastPass) {}

SourceAnswer FileKeys::answer(std::uint64_t pass, std::string_view) {
  const RecordedAnswer* a = flight_.answerAt(pass);
  // Cut short while the player was typing: the answer never made it in.
  if (a == nullptr) return {};
  if (!a->value) return {SourceAnswer::Kind::cancel, {}};
  return {SourceAnswer::Kind::typed, a->text};
}

int FileKeys::stoppedBy(std::uint64_t pass) const {
  if (!flight_.end || pass < flight_.end->pass) return 0;
  const Ending& e = flight_.end->ending;
  return e.kind == Ending::Kind::interrupted ? e.code : 0;
}

}  // namespace flightsim
