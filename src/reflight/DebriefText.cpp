/*
 * Turns a re-flown flight into the debrief's texts: an SVG picture, CSV tables and the sentence
 * used when there is no card. The samples and the card come from the re-flight, while seed, date,
 * start and take-over come from the recorded flight.
 */
#include "reflight/DebriefText.h"

#include "card/Card.h"
#include "debrief/CsvTable.h"
#include "debrief/DebriefSvg.h"
#include "recorder/FlightFormat.h"
#include "recorder/Logbook.h"

namespace flightsim::reflight {
namespace {

std::string dateText(const std::optional<StartTime>& date) {
  if (!date) return {};
  std::string s = formatStartTime(*date);
  // The formatted time must be at least eleven characters long; the one at index 10 gives way to a
  // space.
  s[10] = ' ';
  return s;
}

debrief::StartKind debriefStart(StartPoint p) {
  switch (p) {
    case StartPoint::demo:
      return debrief::StartKind::demo;
    case StartPoint::gate:
      return debrief::StartKind::gate;
    case StartPoint::final:
      return debrief::StartKind::final;
    case StartPoint::briefing:
      break;
  }
  return debrief::StartKind::briefing;
}

}  // namespace

std::string pictureText(const Flight& flight, const Reflown& flown,
                        std::vector<debrief::FlightRecord> compared) {
  // When the keys ran out, flown.ending tells only how the replay stopped, so the title is what
  // the file says of its own end.
  const std::string title = flown.ranOut ? endText(flight) : endingText(flown.ending);
  debrief::DebriefInfo info{flight.header.seed,
                            dateText(flight.header.date),
                            title,
                            debriefStart(flight.header.start),
                            flight.takeover(),
                            {},
                            {},
                            std::move(compared)};
  if (const std::optional<card::Card>& card = flown.card) {
    const std::string summary = card::cardSummary(*card);
    // Relies on each line of the summary, the last included, ending in a newline. "A\nB\n" gives A
    // with end at 1, then B with end at 3, and at becomes 4, the size, which ends the loop.
    for (std::size_t at = 0, end; at < summary.size(); at = end + 1) {
      end = summary.find('\n', at);
      info.cardLines.push_back(summary.substr(at, end - at));
    }
    for (const auto& [gate, height] :
         {std::pair{&card->upper, "1000 FT "}, std::pair{&card->lower, "500 FT "}}) {
      // A gate the flight did not reach gets no mark on the chart.
      if (!gate->reached) continue;
      const std::string verdict = gate->stable ? "STABLE" : "UNSTABLE";
      info.gates.push_back({gate->along, gate->altitude, height + verdict, gate->stable});
    }
  }
  return debrief::svgText(flown.record, info);
}

std::string tableText(const Reflown& flown) {
  return debrief::csvText(flown.record);
}

std::optional<std::string> cardTableText(const Reflown& flown) {
  if (!flown.card) return std::nullopt;
  return card::cardCsv(*flown.card);
}

std::string noCardText(std::string_view name) {
  return std::string(name) + " never reached the approach: it has no card";
}

}  // namespace flightsim::reflight
