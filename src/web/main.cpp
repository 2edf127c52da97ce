// The game in the page: the browser's console, whose waits are awaited
// promises of the page's script (web/site/page.js), and the runs the page
// starts. Each flight is recorded into the in-memory file system; the page
// keeps the file in IndexedDB as it grows.
#include <emscripten.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "program/Program.h"
#include "recorder/FlightFormat.h"
#include "recorder/FlightWriter.h"
#include "recorder/RecordingConsole.h"
#include "sim/Sim.h"
#include "state/ExitStatus.h"
#include "state/RandomSource.h"
#include "web/BrowserConsole.h"

// The page's side, in JavaScript.
// clang-format off
EM_ASYNC_JS(void, pageWait, (double ms), { await Module.page.wait(ms); });
EM_JS(int, pageTakeKey, (), { return Module.page.takeKey(); });
EM_JS(int, pageStopAsked, (), { return Module.page.stopAsked(); });
EM_JS(void, pageDraw, (const std::uint16_t* cells, int row, int column, int cursor, double pass), {
  Module.page.draw(HEAPU16.subarray(cells >> 1, (cells >> 1) + 24 * 80), row, column, cursor !== 0,
                   pass);
});
EM_JS(void, pageEnded, (int status, const char* digest), {
  Module.page.ended(status, UTF8ToString(digest));
});
EM_JS(void, pageRecording, (const char* path), { Module.page.recording(UTF8ToString(path)); });
// clang-format on

namespace flightsim {
namespace {

constexpr const char* flightsDirectory = "/flights";

// A key from the page: the character in the low byte, its kind above, a
// repeat flag above that; -1 when none is waiting.
PageKey unpackKey(int packed) {
  PageKey k;
  k.ch = static_cast<char>(packed & 0xff);
  k.kind = static_cast<PageKey::Kind>((packed >> 8) & 0x0f);
  k.repeat = (packed & 0x1000) != 0;
  return k;
}

class PageConsole final : public BrowserConsole {
 public:
  using BrowserConsole::BrowserConsole;

 protected:
  double now() override { return emscripten_get_now(); }

  void waitUntil(double deadline) override {
    if (takeKeys()) return;
    const double left = deadline - now();
    pageWait(std::isinf(left) ? -1.0 : std::max(0.0, left));
    takeKeys();
  }

  void present() override {
    const Frame& f = frame();
    pageDraw(f.data(), screen().cursorRow(), screen().cursorColumn(), screen().cursorVisible(),
             static_cast<double>(keyReads()));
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
};

std::uint64_t parseSeed(const char* text) {
  std::uint64_t seed = 0;
  const std::string s = text == nullptr ? "" : text;
  std::from_chars(s.data(), s.data() + s.size(), seed);
  return seed;
}

}  // namespace
}  // namespace flightsim

extern "C" {

// One flight from the briefing at pace seconds a pass, recorded; the exit
// status the terminal program would give.
EMSCRIPTEN_KEEPALIVE int flightsimFly(const char* seedText, double pace) {
  using namespace flightsim;
  const std::uint64_t seed = parseSeed(seedText);
  PageConsole host(pace);
  RecordingConsole rec(host);
  FlightHeader header;
  header.program = FLIGHTSIM_VERSION;
  header.seed = seed;
  header.pace = pace;
  header.date = localStartTime(std::time(nullptr));
  FlightWriter writer = FlightWriter::inDirectory(flightsDirectory, header);
  pageRecording(writer.path().c_str());
  rec.record(std::move(writer));
  SeededRandom random(seed);
  auto sim = std::make_unique<Sim>(rec, random);
  rec.watch(sim->fs);
  const Ending ended = runProgram(*sim);
  rec.finish(ended);
  host.finish();
  char digest[48];
  std::snprintf(digest, sizeof digest, "%llu %016llx",
                static_cast<unsigned long long>(host.streamLength()),
                static_cast<unsigned long long>(host.streamHash()));
  pageEnded(ended.exitStatus(), digest);
  return ended.exitStatus();
}

}  // extern "C"

int main() {
  return 0;
}
