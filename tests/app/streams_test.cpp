// Faults of signals and streams against the real binary in a real terminal:
// each ends the run at once with its status, and the terminal comes back
// with the shell's modes.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <sstream>
#include <string>

#include "app/TmuxPane.h"

namespace flightsim::apptest {
namespace {

const std::string briefing = "KORVAN 312     CLEARED AS FILED";

// The binary started with its pid written to a file, so that a signal can
// be sent to it alone, also inside a pipeline.
std::string launch(TmuxPane& pane, const std::string& args) {
  return "sh -c " + shQuote("echo $$ > " + pane.file("pid") + "; exec \"$@\"") + " sh " + binary() +
         " " + args;
}

// The exit status and the terminal's modes once the binary is done.
std::string recordEnd(TmuxPane& pane) {
  return "echo EXIT=$? > " + pane.file("status") + "; stty -a > " + pane.file("stty");
}

int binaryPid(TmuxPane& pane) {
  int pid = 0;
  awaitFor("the binary's pid", [&] {
    pid = std::atoi(readFile(pane.file("pid")).c_str());
    return pid > 0;
  });
  return pid;
}

std::string endStatus(TmuxPane& pane) {
  std::string s;
  awaitFor("the binary's exit status and the modes after it", [&] {
    s = readFile(pane.file("status"));
    return !s.empty() && s.back() == '\n' && !readFile(pane.file("stty")).empty();
  });
  return s;
}

// The game owns the terminal: its modes are no longer the shell's.
bool gameOwnsTerminal(TmuxPane& pane) {
  const std::string modes = shell("stty -a -F " + pane.tty() + " 2>/dev/null").out;
  return modes.find("-icanon") != std::string::npos && modes.find("-echo ") != std::string::npos;
}

// Bytes the binary has written so far.
long long bytesWritten(int pid) {
  std::istringstream io(readFile("/proc/" + std::to_string(pid) + "/io"));
  for (std::string key; io >> key;) {
    long long v = 0;
    io >> v;
    if (key == "wchar:") return v;
  }
  return -1;
}

struct Fault {
  const char* name;
  const char* what;
  // The shell text that runs the binary and then records its end.
  std::function<std::string(TmuxPane&)> command;
  std::function<void(TmuxPane&)> act;
  const char* status;
  const char* stderrHas = nullptr;  // in the file "err", when given
};

void PrintTo(const Fault& f, std::ostream* os) {
  *os << f.name;
}

class Streams : public ::testing::TestWithParam<Fault> {};

TEST_P(Streams, EndsAtOnceWithItsStatusAndTheTerminalRestored) {
  const Fault& f = GetParam();
  TmuxPane pane(80, 24);
  pane.start("cd " + shQuote(pane.file("")) + "; ulimit -c unlimited; " + f.command(pane) +
             "; exec sleep 600");
  f.act(pane);
  EXPECT_EQ(endStatus(pane), f.status) << f.what << "\n" << pane.text();
  expectTerminalRestored(pane);
  expectSaneModes(readFile(pane.file("stty")));
  if (f.stderrHas) {
    EXPECT_NE(readFile(pane.file("err")).find(f.stderrHas), std::string::npos)
        << f.what << ": " << readFile(pane.file("err"));
  }
  // Ended by the program itself, not killed by the signal: no core, and no
  // word from the shell about a death by signal.
  EXPECT_EQ(shell("ls " + shQuote(pane.file("")) + " | grep -c core").out, "0\n") << f.what;
  EXPECT_EQ(pane.text().find("Quit"), std::string::npos) << f.what << "\n" << pane.text();
}

std::string plainRun(TmuxPane& pane, const std::string& args) {
  return "LC_ALL=C.UTF-8 " + launch(pane, args) + " 2> err; " + recordEnd(pane);
}

const Fault faults[] = {
    {"CtrlBackslash", "Ctrl-\\ (SIGQUIT) ends the game like Ctrl-C",
     [](TmuxPane& p) { return plainRun(p, "--pace 0.05"); },
     [](TmuxPane& p) {
       ASSERT_TRUE(waitFor([&] { return p.at(8, 17, 31) == briefing; })) << p.text();
       p.press("C-\\\\");
     },
     "EXIT=131\n"},
    {"CtrlBackslashVt52", "Ctrl-\\ in --vt52 gives the raw terminal back",
     [](TmuxPane& p) { return plainRun(p, "--vt52 --pace 0.05 > /dev/null"); },
     [](TmuxPane& p) {
       ASSERT_TRUE(waitFor([&] { return gameOwnsTerminal(p); }));
       p.press("C-\\\\");
     },
     "EXIT=131\n"},
    {"CtrlS", "Ctrl-S does not freeze the output, so a SIGTERM from outside still ends the run",
     [](TmuxPane& p) { return plainRun(p, "--pace 0.05"); },
     [](TmuxPane& p) {
       ASSERT_TRUE(waitFor([&] { return p.at(0, 3, 4) == "FUEL"; })) << p.text();
       p.press("C-s");
       // The clock goes on running on the screen.
       const std::string clock = p.at(0, 67, 6);
       ASSERT_TRUE(waitFor([&] { return p.at(0, 67, 6) != clock; }, std::chrono::seconds(5)))
           << p.text();
       ::kill(binaryPid(p), SIGTERM);
     },
     "EXIT=143\n"},
    {"Vt52IntoAReaderThatNeverReads",
     "--vt52 | sleep 600: one SIGINT ends the run, though the pipe takes nothing",
     [](TmuxPane& p) {
       return "{ " + launch(p, "--vt52 --pace 0") + " 2> err; " + recordEnd(p) + "; } | sleep 600";
     },
     [](TmuxPane& p) {
       const int pid = binaryPid(p);
       // The pipe is full once the bytes written stop growing (a pass at
       // pace 0 writes at once otherwise).
       long long before = -1;
       int still = 0;
       ASSERT_TRUE(waitFor([&] {
         const long long now = bytesWritten(pid);
         still = now >= 4096 && now == before ? still + 1 : 0;
         before = now;
         return still >= 5;
       }));
       ::kill(pid, SIGINT);
     },
     "EXIT=130\n"},
    {"Vt52StdoutClosed", "--vt52 with standard output closed says so and exits",
     [](TmuxPane& p) { return plainRun(p, "--vt52 --pace 0.05 >&-"); }, [](TmuxPane&) {},
     "EXIT=1\n", "standard output is closed"},
    {"FileSizeLimit",
     "a file-size limit is a full disk: the game plays on unrecorded, not killed by SIGXFSZ",
     [](TmuxPane& p) {
       return "ulimit -f 1; LC_ALL=C.UTF-8 " + launch(p, "--demo --seed 1 --pace 0.05 --record f") +
              " 2> err; " + recordEnd(p);
     },
     [](TmuxPane& p) {
       // The limit (1024 bytes) is reached, and the game is still on.
       const int pid = binaryPid(p);
       ASSERT_TRUE(waitFor([&] { return readFile(p.file("f")).size() == 1024; }))
           << "the flight file to reach the limit: " << readFile(p.file("f")).size() << " bytes";
       const std::string clock = p.at(0, 67, 6);
       ASSERT_TRUE(waitFor([&] { return p.at(0, 67, 6) != clock; })) << "the clock\n" << p.text();
       ::kill(pid, SIGINT);
     },
     "EXIT=130\n", "File too large; what was recorded until then is kept"},
    {"HelpToAFullDevice", "a failed write of the help text is an error",
     [](TmuxPane& p) { return plainRun(p, "--help > /dev/full"); }, [](TmuxPane&) {}, "EXIT=1\n",
     "flightsim: cannot write the help text"},
    {"VersionToAFullDevice", "a failed write of the version is an error",
     [](TmuxPane& p) { return plainRun(p, "--version > /dev/full"); }, [](TmuxPane&) {}, "EXIT=1\n",
     "flightsim: cannot write the version"},
};

INSTANTIATE_TEST_SUITE_P(Faults, Streams, ::testing::ValuesIn(faults),
                         [](const ::testing::TestParamInfo<Fault>& param) {
                           return std::string(param.param.name);
                         });

// The last cursor mode sent in the VT52 stream: "x5" hidden, "y5" shown.
std::string lastCursorMode(const std::string& bytes) {
  const auto off = bytes.rfind("\x1bx5");
  const auto on = bytes.rfind("\x1by5");
  if (off == std::string::npos && on == std::string::npos) return "";
  if (off == std::string::npos) return "y5";
  if (on == std::string::npos) return "x5";
  return off > on ? "x5" : "y5";
}

TEST(Streams, CtrlZInVt52ShowsTheCursorForTheShellAndFgHidesItAgain) {
  TmuxPane pane(80, 24);
  const std::string out = pane.file("bytes");
  pane.start("env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i");
  ASSERT_TRUE(waitFor([&] { return pane.text().find('$') != std::string::npos; }));
  pane.type(launch(pane, "--vt52 --pace 0.05") + " > " + out);
  pane.press("Enter");
  // The departure loop hides the cursor on every pass.
  ASSERT_TRUE(waitFor([&] {
    const std::string bytes = readFile(out);
    return bytes.find("FUEL") != std::string::npos && lastCursorMode(bytes) == "x5";
  })) << readFile(out).size();
  pane.press("C-z");
  ASSERT_TRUE(waitFor([&] { return pane.text().find("Stopped") != std::string::npos; }))
      << pane.text();
  std::string bytes = readFile(out);
  EXPECT_EQ(lastCursorMode(bytes), "y5");
  const auto stoppedAt = bytes.size();
  EXPECT_EQ(bytes.substr(stoppedAt - 3), "\x1by5");

  pane.type("fg");
  pane.press("Enter");
  // The whole screen painted again, the cursor hidden as it was.
  ASSERT_TRUE(waitFor([&] {
    bytes = readFile(out);
    return bytes.size() > stoppedAt &&
           bytes.find(
               "\x1b"
               "E",
               stoppedAt) != std::string::npos &&
           lastCursorMode(bytes) == "x5";
  })) << bytes.substr(stoppedAt);
  EXPECT_NE(bytes.find("FUEL", stoppedAt), std::string::npos);

  pane.press("C-c");
  const std::string proc = "/proc/" + std::to_string(binaryPid(pane)) + "/stat";
  ASSERT_TRUE(waitFor([&] { return readFile(proc).empty(); }));
  pane.type(recordEnd(pane));
  pane.press("Enter");
  EXPECT_EQ(endStatus(pane), "EXIT=130\n");
  EXPECT_EQ(lastCursorMode(readFile(out)), "y5");
  expectSaneModes(readFile(pane.file("stty")));
}

}  // namespace
}  // namespace flightsim::apptest
