// A recorded flight re-flown without a terminal and drawn, or tabled.
#include "app/FlightFiles.h"
#include "app/Reflight.h"
#include "app/Runs.h"
#include "card/Card.h"
#include "debrief/CsvTable.h"
#include "debrief/DebriefSvg.h"
#include "debrief/OutputFile.h"
#include "posix/Printable.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"

namespace flightsim::app {

namespace {

std::string dateText(const std::optional<StartTime>& date) {
  if (!date) return {};
  std::string s = formatStartTime(*date);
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

// The flight files to compare with: the names given, or for "best" the
// best-scored other flight of the approach in the logbook.
std::vector<std::string> compareFiles(const Options& options, const Environment& env,
                                      const std::filesystem::path& self, float approach) {
  std::vector<std::string> out;
  for (const std::string& name : options.compare) {
    if (name != "best") {
      out.push_back(name);
      continue;
    }
    std::string error;
    const std::filesystem::path dir = flightsDir(env, error);
    if (dir.empty()) {
      say("warning: --compare best: " + error);
      continue;
    }
    Logbook book = readLogbook(dir, programVersion(), cannotFlyStart, cardScoreOf);
    keepApproach(book, approach);
    const LogbookEntry* best = nullptr;
    std::error_code ec;
    for (const LogbookEntry& e : book.entries) {
      if (!e.score || std::filesystem::equivalent(dir / e.name, self, ec)) continue;
      if (!best || *e.score > *best->score) best = &e;
    }
    if (best) {
      out.push_back((dir / best->name).string());
    } else {
      say("warning: --compare best: no other flight of this approach has a card");
    }
  }
  return out;
}

}  // namespace

int runDebrief(const Options& options, const Environment& env) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(options.flight, env, error, maxReflownPasses, "debrief");
  if (!loaded) {
    say(error);
    return exitstatus::badOption;
  }
  const Flight& flight = loaded->flight;
  const std::filesystem::path out =
      options.output ? std::filesystem::path(*options.output)
                     : debrief::defaultOutputPath(loaded->path, options.csv ? ".csv" : ".svg");
  const Reflight flown = reflyFlight(*loaded);
  for (const std::string& w : flown.warnings) say("warning: " + w);
  const debrief::FlightRecord& record = flown.record;
  const std::optional<card::Card> card = card::gradeFlight(record);

  std::string text;
  if (options.csv) {
    text = debrief::csvText(record);
  } else {
    const std::string title = flown.ranOut ? endText(flight) : endingText(flown.ending);
    debrief::DebriefInfo info{flight.header.seed,
                              dateText(flight.header.date),
                              title,
                              debriefStart(flight.header.start),
                              flight.takeover(),
                              {},
                              {}};
    if (card) {
      const std::string summary = card::cardSummary(*card);
      for (std::size_t at = 0, end; at < summary.size(); at = end + 1) {
        end = summary.find('\n', at);
        info.cardLines.push_back(summary.substr(at, end - at));
      }
      for (const auto& [gate, height] :
           {std::pair{&card->upper, "1000 FT "}, std::pair{&card->lower, "500 FT "}}) {
        if (!gate->reached) continue;
        const std::string verdict = gate->stable ? "STABLE" : "UNSTABLE";
        info.gates.push_back({gate->along, gate->altitude, height + verdict, gate->stable});
      }
    }
    if (!options.compare.empty() && record.captured) {
      for (const std::string& name :
           compareFiles(options, env, loaded->path, record.approachFreq)) {
        const std::optional<LoadedFlight> other =
            loadFlight(name, env, error, maxReflownPasses, "compare");
        if (!other) {
          say("warning: " + error);
          continue;
        }
        Reflight again = reflyFlight(*other);
        if (!again.record.captured || again.record.approachFreq != record.approachFreq) {
          say("warning: " + other->name + " is not a flight at the same approach: not compared");
          continue;
        }
        info.compared.push_back(std::move(again.record));
      }
    } else if (!options.compare.empty()) {
      say("warning: " + loaded->name + " never reached the approach: nothing to compare");
    }
    text = debrief::svgText(record, info);
  }
  const bool toStandardOutput = debrief::isStandardOutput(out);
  if (const auto problem = debrief::writeOutputFile(out, text, loaded->path)) {
    say(*problem);
    return exitstatus::failed;
  }
  // On the standard output the text is all there is to say.
  if (!toStandardOutput) writeOut("debrief written to " + shown(out) + "\n");
  // The table's card in a file of its own beside it, so that a spreadsheet
  // has the card's values without computing them again.
  if (options.csv && card && !toStandardOutput) {
    std::filesystem::path cardOut = out;
    cardOut.replace_extension(".card.csv");
    if (const auto problem =
            debrief::writeOutputFile(cardOut, card::cardCsv(*card), loaded->path)) {
      say(*problem);
      return exitstatus::failed;
    }
    writeOut("card written to " + shown(cardOut) + "\n");
  }
  return 0;
}

}  // namespace flightsim::app
