// The real binary in a real terminal (a tmux pane): it draws, reads keys,
// paces, and gives the terminal back on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "app/TmuxPane.h"

namespace flightsim::apptest {
namespace {

const std::string briefing = "KORVAN 312     CLEARED AS FILED";

int airspeed(TmuxPane& pane) {
  return std::atoi(pane.at(4, 38, 4).c_str());
}

// Waits until the clock readout has moved on by a few passes.
bool passesGoBy(TmuxPane& pane, int passes) {
  std::string last = pane.at(0, 67, 6);
  int seen = 0;
  return waitFor([&] {
    const std::string now = pane.at(0, 67, 6);
    if (now != last) ++seen;
    last = now;
    return seen >= passes;
  });
}

// The column of the rudder needle in the bar of row 7 (-1: none there).
int rudderNeedle(TmuxPane& pane) {
  const auto rows = pane.screen();
  if (rows.size() < 8) return -1;
  for (int c = 32; c <= 48 && c < static_cast<int>(rows[7].size()); ++c)
    if (rows[7][c] == "\u2502") return c;
  return -1;
}

TEST(RealTerminal, FliesKeysSuspendsAndStopsOnCtrlC) {
  TmuxPane pane(80, 24);
  pane.start("env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i");
  ASSERT_TRUE(waitFor([&] { return pane.text().find('$') != std::string::npos; }));
  pane.type("LC_ALL=C.UTF-8 " + binary() + " --pace 1 --seed 7");
  pane.press("Enter");

  ASSERT_TRUE(waitFor([&] { return pane.at(8, 17, 31) == briefing; })) << pane.text();
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
  // After the two pauses, the departure screen and its first pass.
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 67, 6) == " 75901"; })) << pane.text();
  ASSERT_TRUE(waitFor([&] {
    const int clock = std::atoi(pane.at(0, 67, 6).c_str());
    return clock > 75901 && clock < 75959;
  })) << pane.text();
  EXPECT_EQ(pane.format("#{cursor_flag}"), "0");

  EXPECT_EQ(pane.at(11, 75, 1), ">");
  pane.type("b");  // brakes released
  ASSERT_TRUE(waitFor([&] { return pane.at(13, 75, 1) == ">"; })) << pane.text();
  EXPECT_EQ(pane.at(11, 75, 1), " ");
  EXPECT_EQ(pane.at(6, 11, 1), ">");
  pane.type("f");  // full thrust
  ASSERT_TRUE(waitFor([&] { return pane.at(1, 11, 1) == ">"; })) << pane.text();
  EXPECT_EQ(pane.at(6, 11, 1), " ");

  // Ctrl-Z: the shell's terminal back; fg: the whole picture again.
  pane.press("C-z");
  ASSERT_TRUE(waitFor([&] { return pane.format("#{alternate_on}") == "0"; })) << pane.text();
  ASSERT_TRUE(waitFor([&] { return pane.text().find("Stopped") != std::string::npos; }));
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
  pane.type("fg");
  pane.press("Enter");
  ASSERT_TRUE(waitFor([&] {
    return pane.at(0, 3, 4) == "FUEL" && pane.at(10, 59, 5) == "FLAPS" &&
           pane.format("#{alternate_on}") == "1";
  })) << pane.text();
  EXPECT_EQ(pane.at(1, 11, 1), ">");

  pane.press("C-c");
  ASSERT_TRUE(waitFor([&] { return pane.format("#{alternate_on}") == "0"; })) << pane.text();
  expectTerminalRestored(pane);
  pane.type("echo EXIT=$? > " + pane.file("status") + "; stty -a > " + pane.file("stty"));
  pane.press("Enter");
  EXPECT_EQ(exitStatus(pane), "EXIT=130\n");
  expectSaneModes(readFile(pane.file("stty")));
}

// A paced run through the takeoff to the flight panel, then a frequency
// typed at the prompt. Seed 22 drifts little enough on the roll that the
// takeoff needs no steering.
TEST(RealTerminal, TakesOffAndTunesTheVorByTypedFrequency) {
  TmuxPane pane(80, 24);
  pane.start(keepingModes(pane, "--pace 0.2 --seed 22"));
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 3, 4) == "FUEL"; })) << pane.text();
  pane.type("lbf");  // flaps, brakes, full thrust: one key a pass
  ASSERT_TRUE(waitFor([&] { return airspeed(pane) >= 150; }, std::chrono::seconds(60)))
      << pane.text();
  pane.type("8");  // rotate
  // After the lift-off the horizon lies on row 22, and the lever block comes
  // back with the first climb-out pass; the trim keys act from the next one.
  ASSERT_TRUE(waitFor([&] {
    return pane.at(22, 0, 10) == std::string(10, '_') && pane.at(10, 59, 5) == "FLAPS";
  })) << pane.text();
  pane.type("w");
  ASSERT_TRUE(waitFor([&] { return pane.at(11, 67, 1) == ">"; })) << pane.text();
  pane.type("ls");
  // The flight panel: "TRUST", the VOR box, the receiver out.
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 11, 5) == "TRUST" && pane.at(13, 39, 4) == "OUT "; },
                      std::chrono::seconds(60)))
      << pane.text();

  // The key card of the flight over the panel, with the approaches, and
  // the panel back after it.
  pane.type("?");
  ASSERT_TRUE(waitFor([&] {
    return pane.text().find("FLIGHT KEYS") != std::string::npos &&
           pane.text().find("115.9  112.7  112.2  115.5  116.4  112.8") != std::string::npos;
  })) << pane.text();
  pane.type("x");
  ASSERT_TRUE(waitFor([&] {
    return pane.text().find("FLIGHT KEYS") == std::string::npos && pane.at(13, 39, 4) == "OUT ";
  })) << pane.text();

  pane.type("v");
  ASSERT_TRUE(waitFor([&] { return pane.at(14, 55, 9) == "VOR FREQ "; })) << pane.text();
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
  const std::string clock = pane.at(0, 67, 6);
  pane.type("115.8");
  pane.press("BSpace");
  pane.type("9");
  ASSERT_TRUE(waitFor([&] { return pane.at(14, 55, 14) == "VOR FREQ 115.9"; })) << pane.text();
  EXPECT_EQ(pane.at(0, 67, 6), clock);  // the clock stands still while typing
  pane.press("Enter");
  // The prompt is gone, the station found: 82 miles out on the 236 radial.
  ASSERT_TRUE(waitFor([&] { return pane.at(13, 39, 4) == "FROM" || pane.at(13, 39, 4) == " TO "; }))
      << pane.text();
  EXPECT_EQ(pane.at(11, 38, 5), "115.9");
  EXPECT_EQ(pane.at(14, 55, 16), std::string(16, ' '));
  EXPECT_EQ(pane.format("#{cursor_flag}"), "0");
  EXPECT_NE(pane.at(0, 67, 6), clock);
  const float dme = std::stof(pane.at(22, 38, 5));
  EXPECT_GT(dme, 75);
  EXPECT_LT(dme, 90);

  // Typed ahead in one burst, faster than a pass: the whole answer and its
  // Enter reach the prompt, and the arrow typed after V is no digit.
  pane.tmux(
      "send-keys -t t -l v \\; send-keys -t t Up \\; send-keys -t t -l 112.8 \\; "
      "send-keys -t t Enter");
  ASSERT_TRUE(waitFor([&] { return pane.at(11, 38, 5) == "112.8"; })) << pane.text();
  EXPECT_EQ(pane.at(14, 55, 16), std::string(16, ' '));
  EXPECT_EQ(pane.format("#{cursor_flag}"), "0");
  pane.tmux("send-keys -t t -l V115.9 \\; send-keys -t t Enter");
  ASSERT_TRUE(waitFor([&] { return pane.at(11, 38, 5) == "115.9"; })) << pane.text();
  EXPECT_EQ(pane.at(14, 55, 16), std::string(16, ' '));

  // Eight "6" faster than the keyboard repeats a held key: one step of
  // rudder, no backlog that steers on.
  ASSERT_EQ(rudderNeedle(pane), 40) << pane.text();
  pane.type("66666666");
  ASSERT_TRUE(waitFor([&] { return rudderNeedle(pane) == 42; })) << pane.text();
  ASSERT_TRUE(passesGoBy(pane, 3)) << pane.text();
  EXPECT_EQ(rudderNeedle(pane), 42) << pane.text();

  pane.press("C-c");
  EXPECT_EQ(exitStatus(pane), "EXIT=130\n");
  expectTerminalRestored(pane);
}

// An arrow whose bytes come apart on a slow link (ESC, then "[B" some
// 100 ms later) is one key, never the letter B that releases the brakes.
// Should the machine delay the rest past the escape wait, the ESC is the
// Escape key and asks whether to quit; the rest is dropped all the same and
// the next key answers the question, so the flaps key is typed until the
// flaps come down.
TEST(RealTerminal, ArrowSplitByLagDoesNotReleaseTheBrakes) {
  using namespace std::chrono_literals;
  TmuxPane pane(80, 24);
  pane.start(keepingModes(pane, "--pace 0.2 --seed 5"));
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 3, 4) == "FUEL"; })) << pane.text();
  EXPECT_EQ(pane.at(11, 75, 1), ">");
  pane.press("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pane.type("[B");
  bool flapsDown = false;
  for (int tries = 0; tries < 3 && !flapsDown; ++tries) {
    pane.type("l");  // the flaps come down once the keys before them are through
    flapsDown = waitFor([&] { return pane.at(13, 59, 1) == ">"; }, 5s);
  }
  ASSERT_TRUE(flapsDown) << pane.text();
  EXPECT_EQ(pane.at(11, 75, 1), ">") << pane.text();
  EXPECT_EQ(pane.at(13, 75, 1), " ") << pane.text();
  pane.type("b");
  ASSERT_TRUE(waitFor([&] { return pane.at(13, 75, 1) == ">"; })) << pane.text();
  ::kill(pane.childPid(), SIGTERM);
  EXPECT_EQ(exitStatus(pane), "EXIT=143\n");
  expectTerminalRestored(pane);
}

// An interactive shell in the pane, as a player has it.
void startShell(TmuxPane& pane) {
  pane.start("env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i");
  ASSERT_TRUE(waitFor([&] { return pane.text().find('$') != std::string::npos; }));
}

TEST(RealTerminal, TakeoffReportStaysReadableWithItsReverseVideoAboveThePrompt) {
  TmuxPane pane(80, 24);
  startShell(pane);
  pane.type("LC_ALL=C.UTF-8 " + binary() + " --pace 0.05 --seed 3");
  pane.press("Enter");
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 3, 4) == "FUEL"; })) << pane.text();
  pane.type("b");
  pane.type("f");
  ASSERT_TRUE(waitFor([&] { return airspeed(pane) > 50; })) << pane.text();
  pane.type("8");  // pitch 10 far below rotation speed: a tail strike
  // The shell's prompt on the bottom row, the report above it.
  ASSERT_TRUE(waitFor([&] {
    return pane.format("#{alternate_on}") == "0" && pane.at(23, 0, 2) == "$ ";
  })) << pane.text();
  const std::string after = pane.text();
  const auto rows = pane.screen();
  int title = -1;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    if (pane.at(r, 29, 24) == "***  TAKEOFF FAILED  ***") title = r;
  ASSERT_GE(title, 0) << after;
  // Console rows 10 to 22 of the report, every one of them on the screen.
  ASSERT_LE(title + 12, 22) << after;
  EXPECT_EQ(pane.at(title + 3, 0, 57), " YOU PULLED BACK ON THE STICK AT TOO SLOW A SPEED, OR YOU");
  EXPECT_EQ(pane.at(title + 5, 0, 60),
            "AS A RESULT, THE TAIL-END OF THE FUSELAGE SCRAPED THE RUNWAY");
  EXPECT_EQ(pane.at(title + 9, 34, 14), "END OF PROGRAM");
  // The block in reverse video as the console showed it, END OF PROGRAM
  // plain inside it.
  const auto map = pane.reverseMap();
  const std::string block(80, '#');
  for (int r = title; r <= title + 12; ++r) {
    const std::string expected =
        r == title + 9 ? std::string(34, '#') + std::string(14, '.') + std::string(32, '#') : block;
    EXPECT_EQ(map[r], expected) << "row " << r << "\n" << after;
  }
  // The panel above it in UTF-8 line characters, and plain.
  EXPECT_NE(after.find("\u2500MAX"), std::string::npos) << after;
  EXPECT_EQ(map[title - 1].find('#'), std::string::npos) << map[title - 1];
  EXPECT_EQ(map[23].find('#'), std::string::npos) << map[23];
  expectTerminalRestored(pane);
  pane.type("echo EXIT=$? > " + pane.file("status") + "; stty -a > " + pane.file("stty"));
  pane.press("Enter");
  EXPECT_EQ(exitStatus(pane), "EXIT=0\n");
  expectSaneModes(readFile(pane.file("stty")));
}

// Rows that no pass of the standing departure rewrites: the horizon and the
// lever block's labels. They are back within a few seconds only if a full
// redraw draws every row.
bool staticRowsAt(TmuxPane& pane, int top, int left) {
  return pane.at(top + 9, left, 80) == std::string(80, '_') &&
         pane.at(top + 10, left + 59, 21) == "FLAPS   WHEELS  BRAKE";
}

TEST(RealTerminal, ResizeAndSuspendRedrawRowsThatNoPassRewrites) {
  using namespace std::chrono_literals;
  TmuxPane pane(80, 24);
  startShell(pane);
  pane.type("LC_ALL=C.UTF-8 " + binary() + " --pace 0.1 --seed 7");
  pane.press("Enter");
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 67, 6) == " 75901"; })) << pane.text();
  ASSERT_TRUE(staticRowsAt(pane, 0, 0)) << pane.text();

  // Larger: the picture centred again, nothing left where it was.
  pane.resize(90, 26);
  EXPECT_TRUE(waitFor([&] { return staticRowsAt(pane, 1, 5); }, 5s)) << "resized\n" << pane.text();
  EXPECT_EQ(pane.at(0, 0, 90), std::string(90, ' ')) << pane.text();
  pane.resize(80, 24);
  EXPECT_TRUE(waitFor([&] { return staticRowsAt(pane, 0, 0); }, 5s)) << "resized\n" << pane.text();

  pane.press("C-z");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("Stopped") != std::string::npos; }))
      << pane.text();
  ASSERT_TRUE(waitFor([&] { return pane.format("#{alternate_on}") == "0"; }));
  pane.type("fg");
  pane.press("Enter");
  EXPECT_TRUE(waitFor([&] { return staticRowsAt(pane, 0, 0); }, 5s)) << "after fg\n" << pane.text();
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
  // Output flow control is off again too.
  EXPECT_NE(shell("stty -a -F " + pane.tty()).out.find("-ixon"), std::string::npos);

  pane.press("C-c");
  ASSERT_TRUE(waitFor([&] { return pane.format("#{alternate_on}") == "0"; })) << pane.text();
  pane.type("echo EXIT=$? > " + pane.file("status") + "; stty -a > " + pane.file("stty"));
  pane.press("Enter");
  EXPECT_EQ(exitStatus(pane), "EXIT=130\n");
  expectTerminalRestored(pane);
  expectSaneModes(readFile(pane.file("stty")));
}

TEST(RealTerminal, SignalsEndTheRunWithTheTerminalRestored) {
  const std::pair<int, const char*> cases[] = {{SIGTERM, "EXIT=143\n"}, {SIGHUP, "EXIT=129\n"}};
  for (auto [sig, expected] : cases) {
    TmuxPane pane(80, 24);
    pane.start(withPlayersPauses(keepingModes(pane, "--pace 0.05")));
    ASSERT_TRUE(waitFor([&] { return pane.at(8, 17, 31) == briefing; })) << pane.text();
    // In the middle of the 7 s pause, which must end at once.
    const auto sent = std::chrono::steady_clock::now();
    ::kill(pane.childPid(), sig);
    EXPECT_EQ(exitStatus(pane), expected) << sig;
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(4))
        << sig << ": the pause went on";
    expectTerminalRestored(pane);
    expectSaneModes(readFile(pane.file("stty")));
    // Only a report leaves the screen behind.
    EXPECT_EQ(pane.text().find(briefing), std::string::npos) << sig;
  }
}

// The one test that sits through the briefing as a player does: 7 s on the
// clearance, 3 s on the takeoff time, then the departure.
TEST(RealTerminal, TheBriefingPausesSevenSecondsThenThree) {
  using Clock = std::chrono::steady_clock;
  using namespace std::chrono_literals;
  TmuxPane pane(80, 24);
  pane.start(withPlayersPauses(keepingModes(pane, "--pace 0.05")));
  const auto shows = [&](const std::string& text) {
    return [&pane, text] { return pane.text().find(text) != std::string::npos; };
  };
  ASSERT_TRUE(waitFor(shows("STANDBY FOR TAKEOFF CLEARANCE"), 25s)) << pane.text();
  const auto clearance = Clock::now();
  ASSERT_TRUE(waitFor(shows("YOU ARE CLEARED FOR TAKEOFF"), 12s)) << pane.text();
  const auto takeoffTime = Clock::now();
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 3, 4) == "FUEL"; }, 8s)) << pane.text();
  const auto departure = Clock::now();
  // Each screen is seen up to a poll late (40 ms and a capture), on a
  // loaded machine a few hundred ms.
  EXPECT_GE(takeoffTime - clearance, 6700ms);
  EXPECT_LT(takeoffTime - clearance, 8500ms);
  EXPECT_GE(departure - takeoffTime, 2700ms);
  EXPECT_LT(departure - takeoffTime, 4500ms);
  ::kill(pane.childPid(), SIGTERM);
  EXPECT_EQ(exitStatus(pane), "EXIT=143\n");
}

// The pane's non-blank rows, trimmed and joined by one blank.
std::string joinedRows(TmuxPane& pane) {
  std::istringstream in(pane.text());
  std::string all;
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    all += (all.empty() ? "" : " ") + line;
  }
  return all;
}

std::string request(const std::string& size) {
  return "Please enlarge the terminal to at least 80x24 (it is now " + size + ").";
}

TEST(RealTerminal, SmallTerminalGetsARequestAndTheFullPictureWhenItFits) {
  TmuxPane pane(60, 20);
  pane.start(keepingModes(pane, "--pace 0.05"));
  // Whole words and numbers on each row, however narrow the terminal.
  ASSERT_TRUE(waitFor([&] { return joinedRows(pane) == request("60x20"); })) << pane.text();
  // The game waits: nothing of the briefing is drawn meanwhile.
  EXPECT_EQ(pane.text().find("KORVAN"), std::string::npos);
  pane.resize(20, 10);
  ASSERT_TRUE(waitFor([&] { return joinedRows(pane) == request("20x10"); })) << pane.text();
  pane.resize(80, 24);
  ASSERT_TRUE(waitFor([&] { return pane.at(8, 17, 31) == briefing; })) << pane.text();
  pane.resize(79, 30);
  ASSERT_TRUE(waitFor([&] { return joinedRows(pane) == request("79x30"); })) << pane.text();
  pane.resize(80, 24);
  // Whichever screen is up by now, all of it is back.
  ASSERT_TRUE(waitFor([&] {
    return pane.at(8, 17, 31) == briefing || pane.at(10, 17, 10) == "KORVAN 312" ||
           (pane.at(0, 3, 4) == "FUEL" && pane.at(10, 59, 5) == "FLAPS");
  })) << pane.text();
  EXPECT_EQ(pane.text().find("Please enlarge"), std::string::npos);
  ::kill(pane.childPid(), SIGTERM);
  EXPECT_EQ(exitStatus(pane), "EXIT=143\n");
}

TEST(RealTerminal, PictureIsCentredInALargerTerminal) {
  TmuxPane pane(100, 30);
  pane.start(keepingModes(pane, "--pace 0.05"));
  ASSERT_TRUE(waitFor([&] { return pane.at(11, 27, 31) == briefing; })) << pane.text();
  EXPECT_EQ(pane.at(8, 17, 31), std::string(31, ' '));
  ASSERT_TRUE(waitFor([&] { return pane.at(3, 13, 4) == "FUEL"; })) << pane.text();
  ::kill(pane.childPid(), SIGTERM);
  EXPECT_EQ(exitStatus(pane), "EXIT=143\n");
}

TEST(RealTerminal, TerminalTypesThatCannotShowThePictureGiveStatus1) {
  TmuxPane pane(80, 24);
  const std::string err = pane.file("err");
  pane.start("for t in dumb no-such-terminal; do TERM=$t " + binary() + " 2>>" + err +
             "; echo $? >> " + pane.file("codes") + "; done; echo done > " + pane.file("status") +
             "; stty -a > " + pane.file("stty") + "; exec sleep 600");
  EXPECT_EQ(exitStatus(pane), "done\n");
  EXPECT_EQ(readFile(pane.file("codes")), "1\n1\n");
  EXPECT_NE(readFile(err).find("TERM=dumb"), std::string::npos) << readFile(err);
  expectTerminalRestored(pane);
  expectSaneModes(readFile(pane.file("stty")));
}

TEST(RealTerminal, Vt52StreamGoesOutUnchangedAndABrokenPipeEndsTheRun) {
  TmuxPane pane(80, 24);
  const std::string out = pane.file("bytes");
  pane.start("bash -c " + shQuote(binary() + " --vt52 --pace 0 --seed 1 | head -c 400 > " + out +
                                  "; echo EXIT=${PIPESTATUS[0]} > " + pane.file("status") +
                                  "; stty -a > " + pane.file("stty")));
  EXPECT_EQ(exitStatus(pane), "EXIT=141\n");
  const std::string bytes = readFile(out);
  ASSERT_EQ(bytes.size(), 400u);
  EXPECT_EQ(bytes.substr(0, 2),
            "\x1b"
            "E");
  // Row 8, column 17 addressed as the console takes it: ESC Y, 32 + 8, 32 + 17.
  EXPECT_NE(bytes.find("\x1bY(1" + briefing + "\r\n"), std::string::npos);
  expectSaneModes(readFile(pane.file("stty")));
}

}  // namespace
}  // namespace flightsim::apptest
