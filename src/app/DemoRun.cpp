// The demo flight: the autopilot flies the whole flight at the chosen
// pace, saying under the picture what it does, until the player takes over.
#include "app/FlightFiles.h"
#include "app/Runs.h"
#include "autopilot/KeyCaption.h"
#include "autopilot/PilotKeys.h"
#include "controls/KeySource.h"
#include "replay/ReplayConsole.h"

namespace flightsim::app {

namespace {

// A key stays on the row for a few passes, so that it can be read, unless
// the next key comes sooner; then the leg shows again.
constexpr int passesAKeyShows = 3;

// The autopilot's part, its keys told on the host's spare row as they act.
class CaptionedPilot final : public KeySource {
 public:
  CaptionedPilot(autopilot::PilotKeys& pilot, TerminalHost& host) : pilot_(pilot), host_(host) {}

  bool flies(std::uint64_t pass, const ScreenModel& picture) override {
    picture_ = &picture;
    return pilot_.flies(pass, picture);
  }
  std::string key(std::uint64_t pass) override {
    std::string k = pilot_.key(pass);
    // Set now, shown from the next frame on: the one that shows what the
    // key did.
    if (!k.empty()) {
      tell(autopilot::keyCaption(*picture_, k, pilot_.pilot().chart()));
      shownFor_ = 0;
    } else if (++shownFor_ >= passesAKeyShows) {
      tell(autopilot::legCaption(pilot_.pilot().leg()));
    }
    return k;
  }
  SourceAnswer answer(std::uint64_t pass, std::string_view prompt) override {
    return pilot_.answer(pass, prompt);
  }
  int stoppedBy(std::uint64_t pass) const override { return pilot_.stoppedBy(pass); }
  bool watched() const override { return true; }

  // What the row shows before the first pass.
  void begin() { tell(autopilot::legCaption(autopilot::Leg::takeoff)); }

 private:
  void tell(const std::string& what) {
    if (what == told_) return;
    told_ = what;
    std::string caption = "DEMO " + what;
    caption.resize(5 + autopilot::keyCaptionWidth, ' ');
    host_.setCaption(caption + "  ANY KEY TAKES OVER");
  }

  autopilot::PilotKeys& pilot_;
  TerminalHost& host_;
  const ScreenModel* picture_ = nullptr;
  int shownFor_ = passesAKeyShows;
  std::string told_;
};

}  // namespace

int runDemo(const Options& options, const Environment& env) {
  const std::optional<autopilot::ApproachChart> chart = approachChart(options);
  if (!chart) return exitstatus::badOption;
  int status = 0;
  std::optional<TerminalFlight> flight = takeTerminal(options, env, status);
  if (!flight) return status;
  TerminalHost& host = *flight->host;
  autopilot::PilotKeys pilot(*chart, {}, {});
  CaptionedPilot captioned(pilot, host);
  captioned.begin();
  ReplayConsole demo(host, host.screen());
  demo.addPart(captioned);
  RecordingConsole rec(demo);
  // The autopilot's keys are recorded as any player's, so that the demo
  // replays from its file alone; the take-over line says where the
  // player's own begin.
  rec.record(openWriter(
      flight->target, newFlightHeader(flight->seed, flight->pace, StartPoint::demo, chart->freq)));
  demo.onHandOver([&](const HandOver& h) {
    rec.takeover(h.pass);
    host.setCaption("YOU HAVE THE CONTROLS");
  });
  return flyRecorded(*flight, rec);
}

}  // namespace flightsim::app
