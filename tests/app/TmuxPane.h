#pragma once

// A real terminal for the binary: one tmux pane on a private server, with
// the screen read back as rows of characters.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace flightsim::apptest {

// Generous, for a loaded two-core machine; every wait polls and ends early.
inline constexpr std::chrono::seconds patience{25};

// Quotes text for sh.
inline std::string shQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Run {
  int status = -1;
  std::string out;
};

// Runs a sh command and returns its exit status and standard output.
inline Run shell(const std::string& command) {
  Run r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Polls cond until it holds or time runs out.
inline bool waitFor(const std::function<bool()>& cond,
                    std::chrono::milliseconds timeout = patience) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}

// As waitFor, and a failure that says what was awaited when it never came.
inline bool awaitFor(const std::string& what, const std::function<bool()>& cond,
                     std::chrono::milliseconds timeout = patience) {
  if (waitFor(cond, timeout)) return true;
  ADD_FAILURE() << "waited " << std::chrono::duration_cast<std::chrono::seconds>(timeout).count()
                << " s for " << what;
  return false;
}

// Splits UTF-8 text into characters, so that columns count cells, not bytes.
inline std::vector<std::string> characters(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    out.push_back(line.substr(i, len));
    i += len;
  }
  return out;
}

// The binary records every flight it flies: the flights of a test program
// go to a state directory of its own, made at its start and removed at its
// end, never to the user's.
class StateHome {
 public:
  StateHome() {
    char dir[] = "/tmp/flightsim-state-XXXXXX";
    if (::mkdtemp(dir) != nullptr) {
      path_ = dir;
      ::setenv("XDG_STATE_HOME", dir, 1);
    }
  }
  ~StateHome() {
    if (!path_.empty()) shell("rm -rf " + shQuote(path_));
  }
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;

  const std::string& path() const { return path_; }
  // Where the binary keeps its flights.
  std::string flights() const { return path_ + "/flightsim/flights"; }

 private:
  std::string path_;
};

// Set up before main, so that every shell and tmux server a test starts
// inherits it.
inline StateHome stateHome;

// The briefing's pauses (7 s and 3 s) a tenth as long in every binary a
// test starts, so that tests wait for what the game draws and not for
// pauses meant for players (see TerminalHost). Set up before main, as
// stateHome is.
inline constexpr const char* pauseDivisorVariable = "FLIGHTSIM_TESTS_ONLY_PAUSE_DIVISOR";
inline const bool shortPauses = ::setenv(pauseDivisorVariable, "10", 1) == 0;

// A sh command run with the players' pauses, for the tests that measure
// them.
inline std::string withPlayersPauses(const std::string& command) {
  return std::string("unset ") + pauseDivisorVariable + "; " + command;
}

class TmuxPane {
 public:
  TmuxPane(int width, int height) {
    static std::atomic<int> serial{0};
    socket_ = "flightsim-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    char dir[] = "/tmp/flightsim-app-XXXXXX";
    dir_ = ::mkdtemp(dir) ? dir : "/tmp";
    // A silent placeholder first, so that the options are set before the
    // command under test can end.
    tmux("new-session -d -s t -x " + std::to_string(width) + " -y " + std::to_string(height) +
         " cat \\; set -g status off \\; set -g remain-on-exit on");
  }
  ~TmuxPane() {
    tmux("kill-server");
    shell("rm -rf " + shQuote(dir_));
  }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // A scratch file for this pane.
  std::string file(const std::string& name) const { return dir_ + "/" + name; }

  // Starts command (for sh) in the pane.
  void start(const std::string& command) { tmux("respawn-pane -k -t t " + shQuote(command)); }

  // Literal text typed; special keys (Enter, C-c, Up) by their tmux name.
  void type(const std::string& text) { tmux("send-keys -t t -l " + shQuote(text)); }
  void press(const std::string& key) { tmux("send-keys -t t " + key); }

  void resize(int width, int height) {
    tmux("resize-window -t t -x " + std::to_string(width) + " -y " + std::to_string(height));
  }

  std::string format(const std::string& f) {
    std::string s = tmux("display-message -p -t t " + shQuote(f)).out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }

  // The pane's rows as characters.
  std::vector<std::vector<std::string>> screen() {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(tmux("capture-pane -p -t t").out);
    for (std::string line; std::getline(lines, line);) rows.push_back(characters(line));
    return rows;
  }
  std::string text() { return tmux("capture-pane -p -t t").out; }

  // count characters of row from column (blanks past the end of the row).
  std::string at(int row, int column, int count) {
    const auto rows = screen();
    std::string s;
    for (int c = column; c < column + count; ++c) {
      if (row < static_cast<int>(rows.size()) && c < static_cast<int>(rows[row].size()))
        s += rows[row][c];
      else
        s += ' ';
    }
    return s;
  }

  // For each row, '#' where the cell is in reverse video and '.' where not,
  // up to the row's last cell written.
  std::vector<std::string> reverseMap() {
    std::vector<std::string> rows;
    std::istringstream lines(tmux("capture-pane -e -N -p -t t").out);
    bool reverse = false;  // an attribute lasts across rows until changed
    for (std::string line; std::getline(lines, line);) {
      std::string map;
      for (std::size_t i = 0; i < line.size();) {
        if (line.compare(i, 2, "\x1b[") == 0) {
          const std::size_t end = line.find_first_of("ABCDEFGHJKSTfmsu", i + 2);
          if (end == std::string::npos) break;
          if (line[end] == 'm') {
            std::istringstream params(line.substr(i + 2, end - i - 2));
            std::string p;
            if (end == i + 2) reverse = false;
            while (std::getline(params, p, ';')) {
              if (p.empty() || p == "0" || p == "27") reverse = false;
              if (p == "7") reverse = true;
            }
          }
          i = end + 1;
          continue;
        }
        const unsigned char b = static_cast<unsigned char>(line[i]);
        i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        map += reverse ? '#' : '.';
      }
      rows.push_back(map);
    }
    return rows;
  }

  // The pseudo-terminal of the pane, for stty -F from outside.
  std::string tty() { return format("#{pane_tty}"); }

  int pid() { return std::atoi(format("#{pane_pid}").c_str()); }

  // The pid of the pane process's child (the binary under a wrapping sh).
  int childPid() {
    int child = 0;
    awaitFor("the pane's process to start the binary", [&] {
      const int p = pid();
      std::istringstream in(
          readFile("/proc/" + std::to_string(p) + "/task/" + std::to_string(p) + "/children"));
      return static_cast<bool>(in >> child);
    });
    return child;
  }

  Run tmux(const std::string& args) {
    return shell("tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1");
  }

 private:
  std::string socket_;
  std::string dir_;
};

// The pane's terminal is as the shell needs it: cursor shown, normal screen.
inline void expectTerminalRestored(TmuxPane& pane) {
  EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
}

// stty -a output shows the line discipline's usual modes again.
inline void expectSaneModes(const std::string& stty) {
  std::istringstream in(stty);
  std::vector<std::string> words;
  for (std::string w; in >> w;) {
    while (!w.empty() && w.back() == ';') w.pop_back();
    words.push_back(w);
  }
  ASSERT_FALSE(words.empty()) << "no stty output";
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost", "onlcr", "ixon"}) {
    EXPECT_NE(std::find(words.begin(), words.end(), mode), words.end()) << mode << "\n" << stty;
    EXPECT_EQ(std::find(words.begin(), words.end(), std::string("-") + mode), words.end()) << mode;
  }
}

inline std::string binary() {
  return FLIGHTSIM_BINARY;
}

// The binary with args, run in the pane under sh: its exit status and the
// terminal's modes after it are kept (see exitStatus), and the pane stays
// alive (a dead pane shows no cursor) with the terminal as the binary left
// it.
// What the binary did with no terminal at all (a new session, input from
// /dev/null): its status and what it wrote. With a home it runs there, its
// state directory under it.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome runDetached(const std::string& args, const std::string& home = {}) {
  char dir[] = "/tmp/flightsim-run-XXXXXX";
  const std::string d = ::mkdtemp(dir);
  const std::string where =
      home.empty() ? std::string()
                   : "cd " + shQuote(home) + " && XDG_STATE_HOME=" + shQuote(home + "/state") + " ";
  const Run r = shell(where + "setsid -w " + binary() + " " + args + " </dev/null >" + d +
                      "/out 2>" + d + "/err; echo $?");
  Outcome o{std::atoi(r.out.c_str()), readFile(d + "/out"), readFile(d + "/err")};
  shell("rm -rf " + d);
  return o;
}

inline std::string keepingModes(TmuxPane& pane, const std::string& args) {
  return "LC_ALL=C.UTF-8 " + binary() + " " + args + "; echo EXIT=$? > " + pane.file("status") +
         "; stty -a > " + pane.file("stty") + "; exec sleep 600";
}

// The file name of the pane, once a command has written it whole (ending
// with a line end).
inline std::string statusOf(TmuxPane& pane, const std::string& name) {
  std::string s;
  awaitFor("the whole file " + name + " of the pane", [&] {
    s = readFile(pane.file(name));
    return !s.empty() && s.back() == '\n';
  });
  return s;
}

// "EXIT=N\n" once the command of keepingModes has ended and the modes are
// kept.
inline std::string exitStatus(TmuxPane& pane) {
  std::string s;
  awaitFor("the binary's exit status and the modes after it", [&] {
    s = readFile(pane.file("status"));
    return !s.empty() && s.back() == '\n' && !readFile(pane.file("stty")).empty();
  });
  return s;
}

}  // namespace flightsim::apptest
