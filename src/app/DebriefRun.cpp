// A recorded flight re-flown without a terminal and drawn, or tabled.
#include "app/FlightFiles.h"
#include "app/Reflight.h"
#include "app/Runs.h"
#include "debrief/OutputFile.h"
#include "posix/Printable.h"
#include "recorder/Logbook.h"
#include "reflight/DebriefText.h"
#include "replay/FlightParts.h"

namespace flightsim::app {

namespace {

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
    // Without a flights directory or a scored flight to offer, "best" adds nothing but a warning,
    // and the other names of the list still count.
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
      // The flight being debriefed is told by the file itself, not by its name, so a relative path
      // or a link to it is left out too. When the two cannot be compared, equivalent() gives false
      // and the entry stays a candidate.
      if (!e.score || std::filesystem::equivalent(dir / e.name, self, ec)) continue;
      // Strictly greater, so of equal scores the first in the logbook's order wins: with 80, 90
      // and 90 it is the second entry.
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
      loadFlight(options.flight, env, error, reflight::maxReflownPasses, "debrief");
  if (!loaded) {
    say(error);
    return exitstatus::badOption;
  }
  const std::filesystem::path out =
      options.output ? std::filesystem::path(*options.output)
                     : debrief::defaultOutputPath(loaded->path, options.csv ? ".csv" : ".svg");
  const reflight::Reflown flown = reflyLoaded(*loaded);
  if (!flown.refusal.empty()) {
    say(flown.refusal);
    return exitstatus::badOption;
  }
  sayWarnings(*loaded, flown);
  const debrief::FlightRecord& record = flown.record;

  // The text is made in full before the output is opened, so trouble while flying or drawing
  // leaves no half-written debrief.
  std::string text;
  if (options.csv) {
    text = reflight::tableText(flown);
  } else {
    std::vector<debrief::FlightRecord> compared;
    // The approach to compare at is the one this flight captured; without a capture there is none
    // to match or to look up for "best".
    if (!options.compare.empty() && record.captured) {
      for (const std::string& name :
           compareFiles(options, env, loaded->path, record.approachFreq)) {
        // A flight to compare with is held to the same pass limit as the main one, but its refusal
        // costs a warning and not the debrief.
        const std::optional<LoadedFlight> other =
            loadFlight(name, env, error, reflight::maxReflownPasses, "compare");
        if (!other) {
          say("warning: " + error);
          continue;
        }
        // Not const, so that the record can be moved into the list below and its passes need not
        // be copied.
        reflight::Reflown again = reflyLoaded(*other);
        if (!again.record.captured || again.record.approachFreq != record.approachFreq) {
          say("warning: " + other->name + " is not a flight at the same approach: not compared");
          continue;
        }
        compared.push_back(std::move(again.record));
      }
    } else if (!options.compare.empty()) {
      say("warning: " + loaded->name + " never reached the approach: nothing to compare");
    }
    text = reflight::pictureText(loaded->flight, flown, std::move(compared));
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
  if (!options.csv || toStandardOutput) return 0;
  if (const std::optional<std::string> cardTable = reflight::cardTableText(flown)) {
    std::filesystem::path cardOut = out;
    // Only the last extension is replaced: flight.csv gives flight.card.csv beside it, and out.v2
    // gives out.card.csv.
    cardOut.replace_extension(".card.csv");
    // The table is already written and announced by now; a failure here still makes the whole run
    // fail, with the table left in place.
    if (const auto problem = debrief::writeOutputFile(cardOut, *cardTable, loaded->path)) {
      say(*problem);
      return exitstatus::failed;
    }
    writeOut("card written to " + shown(cardOut) + "\n");
  }
  return 0;
}

}  // namespace flightsim::app
