// The game in the page: the browser's console, whose waits are awaited
// promises of the page's script (web/site/page.js), and the runs the page
// starts. Each flight is recorded into the in-memory file system's
// /flights, which the page keeps in IndexedDB as it grows.
#include <emscripten.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "autopilot/KeyCaption.h"
#include "autopilot/PilotKeys.h"
#include "card/Card.h"
#include "debrief/PassCollector.h"
#include "flight/NavDatabase.h"
#include "hostkeys/HostCards.h"
#include "program/Program.h"
#include "recorder/FlightFormat.h"
#include "recorder/FlightReader.h"
#include "recorder/FlightWriter.h"
#include "recorder/RecordingConsole.h"
#include "replay/FlightParts.h"
#include "replay/PassWatch.h"
#include "replay/ReplayConsole.h"
#include "seek/DemoSession.h"
#include "seek/ReplayNotes.h"
#include "seek/ReplaySession.h"
#include "seek/Watching.h"
#include "sim/Sim.h"
#include "state/ExitStatus.h"
#include "state/FloatChars.h"
#include "state/RandomSource.h"
#include "web/BrowserConsole.h"
#include "web/PageCard.h"
#include "web/PageDebrief.h"
#include "web/PageLogbook.h"

// The page's side, in JavaScript.
// clang-format off
EM_ASYNC_JS(void, pageWait, (double ms), { await Module.page.wait(ms); });
EM_JS(int, pageTakeKey, (), { return Module.page.takeKey(); });
EM_JS(int, pageStopAsked, (), { return Module.page.stopAsked(); });
EM_JS(void, pageDraw, (const std::uint16_t* cells, int row, int column, int cursor, double pass,
                      int keys), {
  Module.page.draw(HEAPU16.subarray(cells >> 1, (cells >> 1) + 24 * 80), row, column, cursor !== 0,
                   pass, keys);
});
EM_JS(void, pageEnded, (int status, const char* digest, const char* notes), {
  Module.page.ended(status, UTF8ToString(digest), UTF8ToString(notes));
});
EM_JS(void, pageRecording, (const char* path), { Module.page.recording(UTF8ToString(path)); });
EM_JS(void, pageHint, (const char* text), { Module.page.hint(UTF8ToString(text)); });
EM_JS(void, pageScored, (const char* summary), { Module.page.scored(UTF8ToString(summary)); });
// clang-format on

namespace flightsim {
namespace {

constexpr const char* flightsDirectory = "/flights";

// A key from the page: the character in the low byte (an arrow's digit,
// a function key's number), its kind (KeyEvent::Kind) above.
KeyEvent unpackKey(int packed) {
  KeyEvent k;
  k.ch = static_cast<char>(packed & 0xff);
  const int kind = (packed >> 8) & 0x0f;
  if (kind <= static_cast<int>(KeyEvent::Kind::function))
    k.kind = static_cast<KeyEvent::Kind>(kind);
  return k;
}

// Which keys the game takes now, for the page's key pad; with
// replayKeysBit the replay's keys are the host's too.
enum class KeysTaken { departure, flight, prompt, card };
constexpr int replayKeysBit = 8;

class PageConsole final : public BrowserConsole {
 public:
  // The flight's key card lists the approaches, as the terminal's does.
  explicit PageConsole(double pace) : BrowserConsole(pace) { setApproaches(approachStations); }

 protected:
  double now() override { return emscripten_get_now(); }

  void waitUntil(double deadline) override {
    if (takeKeys()) return;
    const double left = deadline - now();
    pageWait(std::isinf(left) ? -1.0 : std::max(0.0, left));
    takeKeys();
  }

  void present() override {
    if (hintVersion() != hintShown_) {
      hintShown_ = hintVersion();
      pageHint(hint().c_str());
    }
    const Frame& f = frame();
    pageDraw(f.data(), screen().cursorRow(), screen().cursorColumn(), screen().cursorVisible(),
             static_cast<double>(keyReads()),
             static_cast<int>(keysTaken()) | (replayKeys() ? replayKeysBit : 0));
  }

 private:
  // The keys the page has; true when there were any (or the run stops).
  bool takeKeys() {
    bool any = false;
    for (int k; (k = pageTakeKey()) >= 0; any = true) press(unpackKey(k));
    if (pageStopAsked() != 0) {
      stop(exitstatus::quit);
      return true;
    }
    return any;
  }

  KeysTaken keysTaken() const {
    if (inPrompt()) return KeysTaken::prompt;
    if (cardUp()) return KeysTaken::card;
    return phaseOnScreen(screen()) == Phase::flight ? KeysTaken::flight : KeysTaken::departure;
  }

  std::uint64_t hintShown_ = ~std::uint64_t{0};
};

std::uint64_t parseSeed(const char* text) {
  std::uint64_t seed = 0;
  const std::string s = text == nullptr ? "" : text;
  std::from_chars(s.data(), s.data() + s.size(), seed);
  return seed;
}

FlightHeader newHeader(std::uint64_t seed, double pace, StartPoint start = StartPoint::briefing,
                       float approach = 0) {
  FlightHeader h;
  h.program = FLIGHTSIM_VERSION;
  h.seed = seed;
  h.pace = pace;
  h.start = start;
  h.approach = start == StartPoint::briefing ? 0 : approach;
  h.date = localStartTime(std::time(nullptr));
  return h;
}

FlightWriter newWriter(const FlightHeader& header) {
  FlightWriter w = FlightWriter::inDirectory(flightsDirectory, header);
  pageRecording(w.path().c_str());
  return w;
}

// The end of a run on the page, recorded already: the screen as the run
// left it, the notes and the card under the picture; the exit status the
// terminal program would give.
int endOnPage(PageConsole& host, const FlightWriter& writer, const Ending& ended,
              std::string notes) {
  host.finish();
  if (!writer.failure().empty()) {
    notes += writer.failure() + "\n";
  } else if (!writer.path().empty()) {
    // The card's lines of the flight as kept, for under the picture, as the
    // terminal program says them after the flight.
    pageScored(web::pageCardSummary(writer.path().string()).c_str());
  }
  char digest[48];
  std::snprintf(digest, sizeof digest, "%llu %016llx",
                static_cast<unsigned long long>(host.streamLength()),
                static_cast<unsigned long long>(host.streamHash()));
  pageEnded(ended.exitStatus(), digest, notes.c_str());
  return ended.exitStatus();
}

// Flies the game on host through rec, records its end and tells the page;
// the exit status the terminal program would give.
int flyOnPage(PageConsole& host, RecordingConsole& rec, std::uint64_t seed, std::string notes,
              const std::function<std::string()>& after = {}) {
  SeededRandom random(seed);
  // The samples of the approach and landing card, taken as the game reads
  // its keys, as the terminal program takes them; they pass everything on.
  debrief::PassCollector collector(rec);
  auto sim = std::make_unique<Sim>(collector, random);
  collector.attach(*sim);
  rec.watch(sim->fs);
  const Ending ended = runProgram(*sim);
  std::optional<int> score;
  if (const std::optional<card::Card> c = card::gradeFlight(collector.finish(ended)))
    score = c->score;
  rec.finish(ended, score);
  if (after) notes += after();
  return endOnPage(host, rec.writer(), ended, std::move(notes));
}

// The demo: the autopilot flies to the approach, saying under the picture
// what it does, until a key takes over; the replay's keys go back and on
// through what it has flown, as in the terminal program.
int flyDemo(PageConsole& host, const autopilot::ApproachChart& chart, const FlightHeader& header) {
  seek::DemoSession session(chart, header, host, host.screen());
  // The autopilot's keys are recorded as any player's, so that the demo
  // replays from its file alone.
  session.record(newWriter(header));
  // A take-over after going back put a new file in the old one's place:
  // the page keeps it whole again.
  const seek::DemoWatch watch(session, host,
                              [&] { pageRecording(session.recording().writer().path().c_str()); });
  const Ending ended = session.fly();
  // Stopped after going back, the file was cut back there in the same way.
  if (session.cutBack()) pageRecording(session.writer().path().c_str());
  return endOnPage(host, session.writer(), ended, {});
}

// Text handed to the page, which frees it (flightsim.js's free()).
char* handBack(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out == nullptr) return nullptr;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace
}  // namespace flightsim

extern "C" {

// One flight at pace seconds a pass, recorded: start 0 from the briefing,
// 1 the demo (the autopilot flies to the approach freq until a key takes
// over), 2 and 3 the practice starts at its gate and its final (the
// autopilot's way there unseen). -1 for an approach the program has not.
EMSCRIPTEN_KEEPALIVE int flightsimFly(const char* seedText, double pace, int start, double freq) {
  using namespace flightsim;
  pageScored("");
  const std::uint64_t seed = parseSeed(seedText);
  if (!validPace(pace)) {
    pageEnded(exitstatus::badOption, "", "the pace is out of range\n");
    return exitstatus::badOption;
  }
  PageConsole host(pace);
  if (start == 0) {
    RecordingConsole rec(host);
    rec.record(newWriter(newHeader(seed, pace)));
    return flyOnPage(host, rec, seed, {});
  }
  const std::optional<autopilot::ApproachChart> chart =
      autopilot::approachFor(static_cast<float>(freq));
  if (!chart || start < 0 || start > 3) {
    pageEnded(exitstatus::badOption, "", "no approach at that frequency\n");
    return exitstatus::badOption;
  }
  if (start == 1)
    return flyDemo(host, *chart, newHeader(seed, pace, StartPoint::demo, chart->freq));
  const auto point = start == 2 ? autopilot::PracticePoint::gate : autopilot::PracticePoint::final;
  autopilot::PilotKeys pilot(*chart, {}, autopilot::PilotKeys::practice(point));
  // The row follows the player's passes, as the terminal's does.
  autopilot::PracticeCaption caption(point, *chart,
                                     [&](const std::string& c) { host.setCaption(c); });
  PassWatch player(host, [&] { caption.look(host.screen()); });
  ReplayConsole practice(player, host.screen());
  practice.addPart(pilot);
  RecordingConsole rec(practice);
  // The file begins at the hand-over: the way there flies again from the
  // seed, so only the player's keys are recorded.
  practice.onHandOver([&](const HandOver& h) {
    rec.recordFromHandOver(
        newWriter(
            newHeader(seed, pace, start == 2 ? StartPoint::gate : StartPoint::final, chart->freq)),
        h.pass);
  });
  return flyOnPage(host, rec, seed, {}, [&]() -> std::string {
    // Stopped on the way there is the stop's own end.
    if (pilot.reachedAt() || host.interruption() != 0) return {};
    std::string why = "the autopilot did not reach the practice start with seed ";
    appendUnsigned(why, seed);
    return why + ": fly this one from the briefing, or try another seed\n";
  });
}

// A kept flight (a file of /flights) flown again, taken over at any key: the
// flight from the hand-over on is kept as a new one, with the replayed part
// before it.
EMSCRIPTEN_KEEPALIVE int flightsimReplay(const char* name, double pace) {
  using namespace flightsim;
  pageScored("");
  if (!validPace(pace)) {
    pageEnded(exitstatus::badOption, "", "the pace is out of range\n");
    return exitstatus::badOption;
  }
  ReadOptions options;
  options.programVersion = FLIGHTSIM_VERSION;
  // A start this program cannot fly is refused as the terminal program
  // refuses it.
  options.startRule = cannotFlyStart;
  const std::string path = std::string(flightsDirectory) + "/" + name;
  const ReadResult read = readFlightFile(path, options);
  if (!read) {
    pageEnded(exitstatus::badOption, "", (read.error + "\n").c_str());
    return exitstatus::badOption;
  }
  const Flight& flight = *read.flight;
  std::string notes;
  for (const std::string& w : read.warnings) notes += "warning: " + w + "\n";
  PageConsole host(pace);
  const std::uint64_t last = flight.end ? flight.end->pass : flight.lastPass;
  seek::ReplaySession session(flight, {}, host, host.screen());
  // The flight from the hand-over on is a new one: the replayed part up to
  // there, then the player's keys, so that it too replays.
  const seek::ReplayWatch watch(session, host, flight.header, seek::flightMarks(flight, {}), last,
                                std::nullopt, [&](const HandOver& h, RecordingConsole& rec) {
                                  const FlightHeader& was = flight.header;
                                  rec.recordTakeover(
                                      newWriter(newHeader(was.seed, pace, was.start, was.approach)),
                                      flight, h.pass);
                                });
  const Ending ended = session.fly();
  session.finish(ended);
  for (const std::string& note :
       seek::replayNotes(name, flight, session.parts(), session.replay(), ended))
    notes += note + "\n";
  return endOnPage(host, session.recording().writer(), ended, std::move(notes));
}

// The logbook of the kept flights as the terminal program lists them
// (web::pageLogbook): the header line, a line a flight after its file's
// name and a tab, an empty line, the totals.
EMSCRIPTEN_KEEPALIVE char* flightsimLogbook() {
  using namespace flightsim;
  return handBack(web::pageLogbook(flightsDirectory, FLIGHTSIM_VERSION));
}

// The approach and landing card of the kept flight name as --card prints
// it, after a first line of what the player is told beside it; no text
// after it when the flight has no card.
EMSCRIPTEN_KEEPALIVE char* flightsimCard(const char* name) {
  using namespace flightsim;
  return handBack(
      web::pageCard(std::string(flightsDirectory) + "/" + name, name, FLIGHTSIM_VERSION));
}

// Why the flight file at path cannot be kept and replayed ("NAME:LINE:
// reason"), or "" when it can.
EMSCRIPTEN_KEEPALIVE char* flightsimCheck(const char* path, const char* shownAs) {
  using namespace flightsim;
  ReadOptions options;
  options.programVersion = FLIGHTSIM_VERSION;
  options.startRule = cannotFlyStart;
  const ReadResult read = readFlightFile(path, options);
  if (!read) {
    std::string why = read.error;
    const std::string own = path;
    if (why.starts_with(own)) why.replace(0, own.size(), shownAs);
    return handBack(why);
  }
  return handBack({});
}

// The debrief of the kept flight name, the SVG picture (or with csv the
// table), after a first line of what the player is told beside it (empty,
// or why it flew differently); no text after it when there is no debrief.
EMSCRIPTEN_KEEPALIVE char* flightsimDebrief(const char* name, int csv) {
  using namespace flightsim;
  ReadOptions options;
  options.programVersion = FLIGHTSIM_VERSION;
  const ReadResult read = readFlightFile(std::string(flightsDirectory) + "/" + name, options);
  if (!read) return handBack(read.error + "\n");
  return handBack(web::pageDebrief(*read.flight, name, csv != 0));
}

// The approaches a demo or a practice start can fly to, by frequency, the
// terminal program's default (the nearest) first, one a line.
EMSCRIPTEN_KEEPALIVE char* flightsimApproaches() {
  using namespace flightsim;
  std::string out;
  const auto add = [&out](float f) {
    char buf[16];
    const auto r = floatToChars(buf, buf + sizeof buf, f, std::chars_format::fixed, 1);
    out.append(buf, r.ptr).push_back('\n');
  };
  add(defaultApproach);
  for (const float f : autopilot::approachFrequencies())
    if (f != defaultApproach) add(f);
  return handBack(out);
}

}  // extern "C"

int main() {
  return 0;
}
