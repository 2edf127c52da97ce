#include "seek/SeekKeys.h"

#include <algorithm>

#include "debrief/PassCollector.h"
#include "recorder/FlightFormat.h"

namespace flightsim::seek {

std::optional<std::uint64_t> seekTarget(char key, std::uint64_t pass, std::uint64_t last,
                                        const std::vector<debrief::MarkedPass>& marks) {
  std::uint64_t to = pass;
  switch (key) {
    case ',':
      to = pass > 1 ? pass - 1 : 1;
      break;
    case '.':
      to = pass + 1;
      break;
    case '<':
      to = pass > 10 ? pass - 10 : 1;
      break;
    case '>':
      to = pass + 10;
      break;
    case '[':
      to = 1;
      for (const debrief::MarkedPass& m : marks)
        if (static_cast<std::uint64_t>(m.pass) < pass) to = static_cast<std::uint64_t>(m.pass);
      break;
    case ']':
      for (const debrief::MarkedPass& m : marks) {
        if (static_cast<std::uint64_t>(m.pass) > pass) {
          to = static_cast<std::uint64_t>(m.pass);
          break;
        }
      }
      break;
    default:
      break;
  }
  to = std::min(to, last);
  if (to == pass) return std::nullopt;
  return to;
}

std::optional<std::uint64_t> takeSeekKeys(ReplayHost& host, std::uint64_t pass, std::uint64_t last,
                                          const std::vector<debrief::MarkedPass>& marks) {
  std::optional<std::uint64_t> to;
  std::optional<char> lastKey;
  while (const std::optional<char> key = host.takeReplayKey()) {
    if (const auto next = seekTarget(*key, to.value_or(pass), last, marks)) to = next;
    if (*key == ',' || *key == '.') host.pauseAtNextPass();
    lastKey = key;
  }
  // Keys that go nowhere (] at the furthest pass, [ at the first) go to the
  // pass on screen: typed in a pause, the host pauses again at the next
  // pass, which must be this one, with its picture. A . there is a pass
  // on: the pass flies, as the demo flies on past its furthest.
  if (lastKey && !to && *lastKey != '.') return pass;
  return to;
}

std::string positionText(std::uint64_t pass, std::uint64_t last, const Sim* sim,
                         const std::vector<debrief::MarkedPass>& marks) {
  std::string text;
  appendUnsigned(text, pass);
  text += '/';
  appendUnsigned(text, last);
  if (sim != nullptr) {
    std::string phase(debrief::phaseWord(debrief::phaseOf(*sim)));
    for (char& c : phase)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    text += "  " + phase;
  }
  for (const debrief::MarkedPass& m : marks) {
    if (static_cast<std::uint64_t>(m.pass) <= pass) continue;
    text += "  NEXT: ";
    text += debrief::markName(m.mark);
    break;
  }
  return text;
}

}  // namespace flightsim::seek
