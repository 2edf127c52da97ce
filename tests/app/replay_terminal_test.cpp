// The recorder and the replay of the real binary in a real terminal: the
// files it refuses before touching the terminal, the replay's bytes, a
// take-over, kill -9, and a flight that cannot be recorded.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/FlightFiles.h"
#include "app/ReplaySession.h"
#include "app/TakeOverPane.h"
#include "app/TmuxPane.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"

namespace flightsim::apptest {
namespace {

using namespace std::chrono_literals;
using flightsim::testing::snapshot;
using flightsim::testing::TempDir;
using flightsim::testing::writeFile;

const std::string header =
    "flightsim-flight 2\nprogram " FLIGHTSIM_VERSION "\nseed 1\npace 0.5\nstart briefing\n";

// A pane whose command waits until everything it writes to the terminal is
// being captured.
struct Captured {
  std::string status;
  std::string bytes;  // all the command wrote to the terminal
  std::string modesBefore, modesAfter;
};

Captured runCaptured(const std::string& command, const std::string& cwd) {
  TmuxPane pane(80, 24);
  const std::string go = pane.file("go");
  pane.start("cd " + shQuote(cwd) + "; while [ ! -e " + go + " ]; do sleep 0.02; done; stty -a > " +
             pane.file("before") + "; " + command + "; echo EXIT=$? > " + pane.file("status") +
             "; stty -a > " + pane.file("after") + "; exec sleep 600");
  pane.tmux("pipe-pane -t t -o " + shQuote("cat >> " + pane.file("bytes")));
  shell("touch " + go);
  Captured c;
  awaitFor("the command's exit status and the modes after it", [&] {
    c.status = readFile(pane.file("status"));
    return !c.status.empty() && !readFile(pane.file("after")).empty();
  });
  // The pipe to the capture may lag behind the pane by a moment.
  std::this_thread::sleep_for(100ms);
  c.bytes = readFile(pane.file("bytes"));
  c.modesBefore = readFile(pane.file("before"));
  c.modesAfter = readFile(pane.file("after"));
  return c;
}

// Refused before the terminal is touched: status 2, one line that names
// the file, the line and what is wrong, and not a byte more; the terminal's
// modes as they were.
TEST(ReplayTerminal, DamagedFilesAreRefusedBeforeTheTerminalIsTouched) {
  TempDir dir;
  writeFile(dir / "valid.flight", header + "key 3 B\nclock 9 28750.8\nend 9 abort\n");
  writeFile(dir / "hello.flight", "hello\n");
  writeFile(dir / "v3.flight", "flightsim-flight 3\nprogram 9.0.0\n");
  writeFile(dir / "event.flight", header + "key 3 B\njump 4\n");
  writeFile(dir / "back.flight", header + "key 5 B\nkey 4 F\n");
  writeFile(dir / "two.flight", header + "key 3 FF\n");
  writeFile(dir / "answer.flight", header + "key 3 V\nanswer 3 frequency 1e5\n");
  writeFile(dir / "empty.flight", "");
  writeFile(dir / "final.flight", "flightsim-flight 2\nprogram " FLIGHTSIM_VERSION
                                  "\nseed 1\npace 0.5\nstart final 113.8\n");
  std::filesystem::create_directory(dir / "adir");
  {
    // 100 MB of noise, refused after its first bytes.
    std::ofstream noise(dir / "noise.flight", std::ios::binary);
    std::mt19937_64 bits(12);
    std::string block(1 << 20, '\0');
    for (int mb = 0; mb < 100; ++mb) {
      for (char& c : block) c = static_cast<char>(bits());
      noise.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  TempDir home;  // no flights in it
  const std::string notFlight = "not a flight file (its first line is not \"flightsim-flight 2\")";
  struct Case {
    const char* what;
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"first line wrong", "--replay hello.flight", "hello.flight:1: " + notFlight},
      {"a format version it cannot read", "--replay v3.flight",
       "v3.flight:1: flight file format version 3, which this program cannot read (it reads "
       "versions 1 and 2)"},
      {"an unknown event", "--replay event.flight", "event.flight:7: unknown event \"jump\""},
      {"a pass going backwards", "--replay back.flight",
       "back.flight:7: pass 4 after pass 5: the passes go backwards"},
      {"a key of two characters", "--replay two.flight",
       "two.flight:6: key \"FF\" is more than one character"},
      {"a bad answer value", "--replay answer.flight",
       "answer.flight:7: bad frequency answer \"1e5\" (a sign, digits and one point, at most 7 "
       "characters; or \"cancel\")"},
      {"an empty file", "--replay empty.flight",
       "empty.flight: an empty file: no flight recorded in it"},
      {"a directory", "--replay adir", "adir: a directory, not a flight file"},
      {"100 MB of noise", "--replay noise.flight", "noise.flight:1: " + notFlight},
      {"no such file", "--replay none.flight",
       "none.flight: cannot be opened: No such file or directory"},
      {"a practice start to a station without an approach", "--replay final.flight",
       "final.flight:5: begins at a practice start (\"start final 113.8\") for a frequency with no "
       "approach: the autopilot cannot fly the part before it"},
      {"last, with no flights", "--replay last",
       "no flights recorded in " + home.path().string() + "/flightsim/flights"},
      {"a take-over to record over a file", "--replay valid.flight --record hello.flight",
       "hello.flight exists: a flight is never recorded over another file"},
      {"a flight to record over a file", "--record valid.flight",
       "valid.flight exists: a flight is never recorded over another file"},
  };
  const auto before = snapshot(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Captured r = runCaptured(
        "XDG_STATE_HOME=" + shQuote(home.path().string()) + " " + binary() + " " + c.args,
        dir.path().string());
    EXPECT_EQ(r.status, "EXIT=2\n");
    EXPECT_EQ(r.bytes, "flightsim: " + c.says + "\r\n");
    EXPECT_EQ(r.modesAfter, r.modesBefore);
    EXPECT_FALSE(r.modesBefore.empty());
  }
  EXPECT_EQ(snapshot(dir.path()), before);
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

// The text of a short flight (a tail strike) recorded in dir, as if by
// that version of the program.
std::string tailStrikeRecordedBy(const std::string& version, const TempDir& dir) {
  flightsim::testing::DebriefPlan plan;
  plan.flight.takeoff.rotateAtKnots = 100;
  flightsim::testing::FakeConsole con;
  con.captureBytes = false;
  EXPECT_EQ(flightsim::testing::recordPilotFlight(plan, 4, con, dir / "strike.flight"),
            Ending::takeoffFailure(1));
  std::string text = flightsim::testing::readFile(dir / "strike.flight");
  const std::string program = "program " FLIGHTSIM_VERSION;
  EXPECT_NE(text.find(program), std::string::npos);
  if (text.find(program) != std::string::npos)
    text.replace(text.find(program), program.size(), "program " + version);
  return text;
}

// A flight from another version, cut short with a torn last line: it
// replays, with a warning for each before the flight, and a line after it
// that the controls passed to the player where the file stops.
TEST(ReplayTerminal, AnotherVersionAndATornLineReplayWithWarnings) {
  TempDir dir;
  std::string text;
  ASSERT_NO_FATAL_FAILURE(text = tailStrikeRecordedBy("0.9.0", dir));
  // Cut short before the rotation, in the middle of a line: the roll goes
  // on off the end of the runway.
  const Flight whole = flightsim::testing::readBack(dir / "strike.flight");
  std::uint64_t rotation = 0;
  for (const RecordedKey& k : whole.keys)
    if (k.key == '8' && rotation == 0) rotation = k.pass;
  ASSERT_GT(rotation, 0u);
  text.erase(text.find("key " + std::to_string(rotation) + " 8\n"));
  text += "key 9";
  writeFile(dir / "old.flight", text);
  const Flight cut = flightsim::testing::readBack(dir / "old.flight");

  TmuxPane pane(80, 24);
  pane.start("cd " + shQuote(dir.path().string()) + "; " + binary() +
             " --replay old.flight --vt52 --pace 0 --no-record > out 2> err; echo EXIT=$? > " +
             pane.file("status") + "; exec sleep 600");
  std::string status;
  ASSERT_TRUE(waitFor([&] { return !(status = readFile(pane.file("status"))).empty(); }));
  EXPECT_EQ(status, "EXIT=0\n");
  const std::string err = readFile((dir / "err").string());
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  EXPECT_EQ(err, "flightsim: warning: old.flight:" + std::to_string(lines + 1) +
                     ": the last line has no line end (the recording was cut short there); read "
                     "up to line " +
                     std::to_string(lines) +
                     "\n"
                     "flightsim: warning: old.flight: recorded by flightsim 0.9.0, this is "
                     "flightsim " FLIGHTSIM_VERSION
                     ": it may fly differently\n"
                     "flightsim: old.flight stops at pass " +
                     std::to_string(cut.lastPass) +
                     " without its end (the recording was cut short): the controls passed to "
                     "you from pass " +
                     std::to_string(cut.lastPass + 1) + "\n");
  EXPECT_NE(readFile((dir / "out").string()).find("TAKEOFF FAILED"), std::string::npos);
  EXPECT_NE(readFile((dir / "out").string()).find("YOU RAN OUT OF RUNWAY"), std::string::npos);
}

// A flight recorded by 1.1.0, whose maths were the C library's, replays
// whole in this version, with the warning that it may fly differently.
TEST(ReplayTerminal, AFlightOfVersion110ReplaysWithTheWarning) {
  ASSERT_NE(FLIGHTSIM_VERSION, std::string("1.1.0"));
  TempDir dir;
  writeFile(dir / "old.flight", tailStrikeRecordedBy("1.1.0", dir));

  TmuxPane pane(80, 24);
  pane.start("cd " + shQuote(dir.path().string()) + "; " + binary() +
             " --replay old.flight --vt52 --pace 0 --no-record > out 2> err; echo EXIT=$? > " +
             pane.file("status") + "; exec sleep 600");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  EXPECT_EQ(readFile((dir / "err").string()),
            "flightsim: warning: old.flight: recorded by flightsim 1.1.0, this is "
            "flightsim " FLIGHTSIM_VERSION ": it may fly differently\n");
  EXPECT_NE(readFile((dir / "out").string()).find("TAKEOFF FAILED"), std::string::npos);
}

// Fly with --vt52, recorded; replay with --vt52 at pace 0: byte for byte
// the same stream, the report's hand-back included.
TEST(ReplayTerminal, Vt52ReplaySendsExactlyTheBytesOfTheFlight) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 24);
  pane.start("cd " + shQuote(d) + "; " + binary() +
             " --vt52 --pace 0 --seed 3 --record f.flight > out1 2> err1; echo EXIT=$? > " +
             pane.file("status1") + "; exec sleep 600");
  // On the runway, brakes set: flaps, brakes, full thrust, and no rotation.
  ASSERT_TRUE(waitFor([&] { return readFile(d + "/out1").size() > 20000; }));
  pane.type("lbf");
  EXPECT_EQ(statusOf(pane, "status1"), "EXIT=0\n");
  const std::string flight = readFile(d + "/f.flight");
  EXPECT_TRUE(flight.ends_with(" takeoff 2\n")) << flight;
  EXPECT_EQ(readFile(d + "/err1"), "");
  const auto before = snapshot(dir.path());

  pane.start("cd " + shQuote(d) + "; XDG_STATE_HOME=" + shQuote(d + "/state") + " " + binary() +
             " --replay f.flight --vt52 --pace 0 > out2 2> err2; echo EXIT=$? > " +
             pane.file("status2") + "; exec sleep 600");
  EXPECT_EQ(statusOf(pane, "status2"), "EXIT=0\n");
  const std::string out1 = readFile(d + "/out1");
  const std::string out2 = readFile(d + "/out2");
  EXPECT_EQ(out1.size(), out2.size());
  EXPECT_TRUE(out1 == out2)
      << "the streams differ from byte "
      << std::mismatch(out1.begin(), out1.end(), out2.begin(), out2.end()).first - out1.begin();
  EXPECT_EQ(readFile(d + "/err2"), "");
  // The replay wrote to nothing: not the file it read, and no new flight.
  auto after = snapshot(dir.path());
  after.erase(d + "/out2");
  after.erase(d + "/err2");
  EXPECT_EQ(after, before);
  EXPECT_FALSE(std::filesystem::exists(d + "/state"));

  // Without --pace the replay keeps the pace the flight was flown at (0
  // here: no briefing pauses), so it is over as fast; half a second a pass
  // and the briefing's ten seconds would not be.
  pane.start("cd " + shQuote(d) + "; XDG_STATE_HOME=" + shQuote(d + "/state") + " " + binary() +
             " --replay f.flight --vt52 > out3 2> err3; echo EXIT=$? > " + pane.file("status3") +
             "; exec sleep 600");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(statusOf(pane, "status3"), "EXIT=0\n") << "waited for the replay at its own pace";
  EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
  EXPECT_TRUE(readFile(d + "/out3") == out1);
  EXPECT_EQ(readFile(d + "/err3"), "");
}

// A new flight without --pace is flown, and recorded, at half a second a
// pass; stopped at the briefing, its file says so.
TEST(ReplayTerminal, ANewFlightWithoutPaceIsRecordedAtHalfASecond) {
  TempDir dir;
  const std::string d = dir.path().string();
  TmuxPane pane(80, 24);
  pane.start("cd " + shQuote(d) + "; " + binary() +
             " --seed 3 --record p.flight 2> err; echo EXIT=$? > " + pane.file("status") +
             "; exec sleep 600");
  ASSERT_TRUE(waitFor([&] { return pane.at(8, 17, 10) == "KORVAN 312"; })) << pane.text();
  pane.press("C-c");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=130\n");
  const std::string flight = readFile(d + "/p.flight");
  EXPECT_NE(flight.find("\npace 0.5\n"), std::string::npos) << flight;
}

// A replay stopped on the way ends as a stopped run: its status, the
// terminal back, no word of the recording's own end.
TEST(ReplayTerminal, AReplayStoppedOnTheWay) {
  TempDir dir;
  const std::string d = dir.path().string();
  writeFile(dir / "f.flight", header + "key 3 B\nclock 9 28750.8\nend 9 abort\n");
  TmuxPane pane(80, 24);
  pane.start("cd " + shQuote(d) + "; " + binary() +
             " --replay f.flight --pace 0.05 2> err; echo EXIT=$? > " + pane.file("status") +
             "; exec sleep 600");
  ASSERT_TRUE(waitFor([&] { return pane.at(8, 17, 10) == "KORVAN 312"; })) << pane.text();
  pane.press("C-c");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=130\n");
  EXPECT_EQ(readFile(d + "/err"), "");
  expectTerminalRestored(pane);
}

int airspeed(TmuxPane& pane) {
  return std::atoi(pane.at(4, 38, 4).c_str());
}

// A key during the replay takes the controls and is not acted on; the
// flight from there is a new file that begins with the replayed part and
// replays in its turn.
TEST(ReplayTerminal, TakeOverRecordsANewFlightThatReplays) {
  TempDir dir;
  const std::string d = dir.path().string();
  recordLanding(dir);
  const auto before = snapshot(dir.path());

  TmuxPane pane(80, 24);
  startKeepingIn(pane, d, "--replay landing.flight --pace 0.05");
  // The pilot's flaps are down and the roll is under way.
  ASSERT_TRUE(waitFor([&] { return airspeed(pane) >= 10 && pane.at(13, 59, 1) == ">"; }, 40s))
      << pane.text();
  pane.type("l");  // would raise the flaps
  // The nose comes up only above 50 knots: the player's own key then,
  // far below the rotation speed.
  ASSERT_TRUE(waitFor([&] { return airspeed(pane) > 55; })) << pane.text();
  EXPECT_EQ(pane.at(13, 59, 1), ">") << "the take-over key acted\n" << pane.text();
  EXPECT_EQ(pane.at(11, 59, 1), " ") << pane.text();
  pane.type("8");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=0\n");
  ASSERT_TRUE(waitFor([&] {
    return pane.text().find("the flight you took over is recorded in") != std::string::npos;
  })) << pane.text();
  EXPECT_NE(pane.text().find("TAKEOFF FAILED"), std::string::npos) << pane.text();
  EXPECT_EQ(snapshot(dir.path()).count(d + "/landing.flight"), 1u);
  EXPECT_EQ(snapshot(dir.path()).at(d + "/landing.flight"), before.at(d + "/landing.flight"));

  // The one new file: the replayed part, the take-over, the player's key.
  std::vector<std::filesystem::path> made;
  for (const auto& e : std::filesystem::directory_iterator(d + "/state/flightsim/flights"))
    made.push_back(e.path());
  ASSERT_EQ(made.size(), 1u);
  const Flight original = flightsim::testing::readBack(dir / "landing.flight");
  const Flight taken = flightsim::testing::readBack(made[0]);
  ASSERT_EQ(taken.takeovers.size(), 1u);
  const std::uint64_t t = taken.takeovers[0];
  std::vector<RecordedKey> expected;
  for (const RecordedKey& k : original.keys)
    if (k.pass < t) expected.push_back(k);
  ASSERT_FALSE(expected.empty());
  ASSERT_GE(taken.keys.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<RecordedKey>(taken.keys.begin(), taken.keys.begin() + expected.size()),
            expected);
  for (std::size_t i = expected.size(); i < taken.keys.size(); ++i) {
    EXPECT_EQ(taken.keys[i].key, '8');
    EXPECT_GE(taken.keys[i].pass, t);
  }
  EXPECT_EQ(taken.header.seed, 3u);
  ASSERT_TRUE(taken.end);
  EXPECT_EQ(taken.end->ending, Ending::takeoffFailure(1));
  flightsim::testing::FakeConsole again;
  const flightsim::testing::Replayed r = flightsim::testing::replayOn(taken, again);
  EXPECT_EQ(r.ending, Ending::takeoffFailure(1));
  EXPECT_EQ(r.passes, taken.end->pass);
  EXPECT_FALSE(r.handOver);
}

// A console below the replay that keeps the length of the stream at each
// key read.
class MarkingConsole : public flightsim::testing::FakeConsole {
 public:
  std::vector<std::size_t> marks;
  std::string readKey() override {
    marks.push_back(bytes.size());
    return FakeConsole::readKey();
  }
};

// kill -9 at random moments while keys go in: each file left reads up to
// its last whole line, and flies the flight to there.
TEST(ReplayTerminal, KillNineLeavesAFileThatFliesTheFlightToItsLastLine) {
  const std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937_64 random(seed);
  SCOPED_TRACE("timings from seed " + std::to_string(seed));
  const std::string keys = "l46x25 ";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    const std::string d = dir.path().string();
    TmuxPane pane(80, 24);
    pane.start("cd " + shQuote(d) + "; " + binary() + " --vt52 --pace 0 --seed " +
               std::to_string(round + 10) + " --record f.flight > out; exec sleep 600");
    ASSERT_TRUE(waitFor([&] { return !readFile(d + "/out").empty(); }));
    const int pid = pane.childPid();
    const int typed = 2 + static_cast<int>(random() % 6);
    for (int k = 0; k < typed; ++k) {
      pane.type(std::string(1, keys[random() % keys.size()]));
      std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 30));
    }
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return ::kill(pid, 0) != 0; }));

    const ReadResult read = readFlightFile(dir / "f.flight");
    ASSERT_TRUE(read) << read.error;
    EXPECT_FALSE(read.flight->end);
    const Flight& flight = *read.flight;
    EXPECT_FALSE(flight.keys.empty()) << "no key reached the game before the kill";
    const std::string out = readFile(d + "/out");
    MarkingConsole below;
    const flightsim::testing::Replayed r = flightsim::testing::replayOn(flight, below);
    EXPECT_EQ(r.ending, Ending::interrupted(ReplayConsole::statusPartsOver));
    EXPECT_EQ(r.passes, flight.lastPass + 1);
    // Everything shown at the read of the file's last pass went out before
    // its key was recorded: the flight as flown holds it, byte for byte.
    ASSERT_EQ(below.marks.size(), flight.lastPass);
    const std::size_t shown = below.marks.empty() ? 0 : below.marks.back();
    ASSERT_GE(out.size(), shown);
    EXPECT_TRUE(out.compare(0, shown, below.bytes, 0, shown) == 0);
    // And what the replay wrote after it agrees with what followed.
    const std::size_t common = std::min(out.size(), below.bytes.size());
    EXPECT_TRUE(out.compare(0, common, below.bytes, 0, common) == 0);
  }
}

// Recording cannot be made: the game plays all the same, and one line
// after it, on the shell's screen, says so.
TEST(ReplayTerminal, AFlightThatCannotBeRecordedIsFlownAndSaysSoAfter) {
  TempDir dir;
  const std::string d = dir.path().string();
  writeFile(dir / "state", "a file where the state directory would be\n");
  TmuxPane pane(80, 24);
  pane.start("cd " + shQuote(d) + "; LC_ALL=C.UTF-8 XDG_STATE_HOME=" + shQuote(d + "/state") + " " +
             binary() + " --pace 0.05 --seed 3; echo EXIT=$? > " + pane.file("status") +
             "; exec sleep 600");
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 3, 4) == "FUEL"; })) << pane.text();
  EXPECT_EQ(pane.text().find("not recorded"), std::string::npos);
  pane.press("C-c");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=130\n");
  const std::string message = "flightsim: this flight is not recorded: cannot make the directory " +
                              d + "/state: a file of that name is in the way";
  // The shell's screen, its wrapped lines joined.
  const auto joined = [&] { return pane.tmux("capture-pane -p -J -t t").out; };
  ASSERT_TRUE(waitFor([&] { return joined().find(message) != std::string::npos; })) << joined();
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  const std::string text = joined();
  EXPECT_EQ(text.find(message), text.rfind(message));
}

}  // namespace
}  // namespace flightsim::apptest

namespace flightsim::apptest {
namespace {

// Paused, ten passes back twice and one forward: the row follows, the
// replay keys take no controls, and a key then takes over from that pass.
// The new file holds the flight's own keys before it, and replays to the
// end the player flew.
TEST(ReplayTerminal, TakeOverAfterGoingBackRecordsTheFlightFromThere) {
  TempDir dir;
  const std::string d = dir.path().string();
  recordLanding(dir);

  TmuxPane pane(80, 25);
  startKeepingIn(pane, d, "--replay landing.flight --from en-route --pace 0.05");
  ASSERT_TRUE(waitFor([&] { return rowPass(pane) > 0; }, 40s)) << pane.text();
  const std::uint64_t start = rowPass(pane);
  ASSERT_TRUE(waitFor([&] { return rowPass(pane) >= start + 30; }, 40s)) << pane.text();
  pane.type("P");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("PAUSED") != std::string::npos; }))
      << pane.text();
  const std::uint64_t paused = rowPass(pane);
  pane.type("<");
  ASSERT_TRUE(waitFor([&] { return rowPass(pane) == paused - 10; })) << pane.text();
  pane.type("<");
  ASSERT_TRUE(waitFor([&] { return rowPass(pane) == paused - 20; })) << pane.text();
  pane.type(".");
  ASSERT_TRUE(waitFor([&] { return rowPass(pane) == paused - 19; })) << pane.text();
  EXPECT_NE(pane.text().find("PAUSED"), std::string::npos) << "still paused\n" << pane.text();
  const std::uint64_t back = rowPass(pane);
  pane.type("P");
  pane.type("4");
  ASSERT_TRUE(waitFor([&] { return pane.at(24, 0, 21) == "YOU HAVE THE CONTROLS"; }))
      << pane.text();
  const std::optional<Flight> made = quitAndReadTheFlightMade(pane, d);
  ASSERT_TRUE(made);
  const Flight& taken = *made;
  const Flight original = flightsim::testing::readBack(dir / "landing.flight");
  ASSERT_EQ(taken.takeovers.size(), 1u);
  const std::uint64_t t = taken.takeovers[0];
  // Taken over after going back, before the pass it was paused at.
  EXPECT_GT(t, back);
  EXPECT_LT(t, paused);
  expectTheOriginalsKeysBefore(original, taken, t);
  // None of the replay keys went into the file.
  for (const RecordedKey& k : taken.keys)
    EXPECT_EQ(std::string(",.<>[]").find(k.key), std::string::npos);
  ASSERT_TRUE(taken.end);
  flightsim::testing::expectReplaysToItsEnd(taken);
}

// --until pauses the replay at its pass, the controls offered; P goes on.
TEST(ReplayTerminal, UntilPausesThere) {
  TempDir dir;
  const std::string d = dir.path().string();
  recordLanding(dir);
  TmuxPane pane(80, 25);
  pane.start("cd " + shQuote(d) + "; " + binary() +
             " --replay landing.flight --from 40 --until lift-off --pace 0.02 --no-record; echo "
             "EXIT=$? > " +
             pane.file("status") + "; exec sleep 600");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("PAUSED") != std::string::npos; }, 40s))
      << pane.text();
  const std::uint64_t at = rowPass(pane);
  std::string error;
  const auto loaded = app::loadFlight(d + "/landing.flight", app::Environment{}, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(app::findPass("lift-off", app::flightMarks(*loaded), 100000, error), at);
  EXPECT_GT(at, 40u);
  EXPECT_NE(pane.at(24, 0, 74).find("  DEPARTURE  NEXT: "), std::string::npos) << pane.text();
  pane.type("P");
  ASSERT_TRUE(waitFor([&] { return rowPass(pane) > at; })) << pane.text();
  pane.press("Escape");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("(Y/N)") != std::string::npos; }))
      << pane.text();
  pane.type("y");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=3\n");
}

// --from and --until name passes or events the flight has; an event it
// never reached is refused before the terminal is touched.
TEST(ReplayTerminal, FromAnEventTheFlightNeverReachedIsRefused) {
  TempDir dir;
  const std::string d = dir.path().string();
  // The wheels never come up: the climb-out ends in the abort report.
  flightsim::testing::DebriefPlan plan;
  plan.flight.takeoff.raiseWheels = false;
  flightsim::testing::FakeConsole con;
  con.captureBytes = false;
  flightsim::testing::recordPilotFlight(plan, 3, con, dir / "short.flight");
  TmuxPane pane(80, 24);
  pane.start("cd " + shQuote(d) + "; " + binary() +
             " --replay short.flight --from gate --no-record 2> err; echo EXIT=$? > " +
             pane.file("status") + "; exec sleep 600");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=2\n");
  EXPECT_EQ(readFile(d + "/err"), "flightsim: --from gate: this flight never reached the gate\n");
  std::remove((d + "/err").c_str());
  std::remove(pane.file("status").c_str());
  pane.start("cd " + shQuote(d) + "; " + binary() +
             " --replay short.flight --from 20 --until 10 --no-record 2> err; echo EXIT=$? > " +
             pane.file("status") + "; exec sleep 600");
  EXPECT_EQ(statusOf(pane, "status"), "EXIT=2\n");
  EXPECT_EQ(readFile(d + "/err"),
            "flightsim: --until 10 (pass 10) comes before --from 20 (pass 20)\n");
}

}  // namespace
}  // namespace flightsim::apptest
