// Measures the real program in a pseudo-terminal of 80x24: the time from
// start to the first frame, the bytes sent to the terminal per steady pass
// by the curses host beside the raw VT52 stream of the same passes, and the
// CPU the program uses while it waits between passes at the default pace,
// and the passes a second at short paces under time compression (x8 of
// --pace 0.01 is a pass every 1.25 ms).
//
//   flightsim_measure PATH-TO-flightsim [SECONDS]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/ScreenModel.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int master = -1;
};

Child start(const std::string& binary, const std::vector<std::string>& args) {
  winsize ws{};
  ws.ws_row = 24;
  ws.ws_col = 80;
  Child c;
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (c.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    // A measurement is no flight to keep.
    static char noRecord[] = "--no-record";
    argv.push_back(noRecord);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  return c;
}

// Reads what the program sends for the given time; returns the bytes.
std::string drain(const Child& c, double seconds) {
  std::string out;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  char buf[65536];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{c.master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(c.master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

// Seconds from start until the text appears in the output.
double untilText(const Child& c, const std::string& text, std::string& seen) {
  const auto t0 = Clock::now();
  char buf[65536];
  while (seen.find(text) == std::string::npos) {
    pollfd p{c.master, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return -1;
    const ssize_t n = read(c.master, buf, sizeof buf);
    if (n <= 0) return -1;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// CPU seconds of a process so far: the scheduler's nanosecond count where
// the kernel keeps one, else user plus system time in clock ticks.
double cpuSeconds(pid_t pid) {
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  if (sched >> ns) return ns / 1e9;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::atol(f.c_str());
    if (i == 15) stime = std::atol(f.c_str());
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void stop(const Child& c) {
  kill(c.pid, SIGTERM);
  drain(c, 0.3);
  waitpid(c.pid, nullptr, 0);
  close(c.master);
}

// Bytes per steady pass (brakes set, no key) over the given time, after the
// briefing; --pace 0.5 gives two passes a second.
double bytesPerPass(const std::string& binary, const std::vector<std::string>& args,
                    double seconds) {
  Child c = start(binary, args);
  std::string seen;
  untilText(c, "THRUST", seen);  // the departure screen is up
  drain(c, 2);                   // let the first full drawing pass
  const std::string steady = drain(c, seconds);
  stop(c);
  return static_cast<double>(steady.size()) / (seconds / 0.5);
}

// The simulated clock on the departure screen, in seconds: HMMSS at the
// right of the top row.
long clockSeconds(const flightsim::ScreenModel& screen) {
  long hhmmss = 0;
  for (const char ch : screen.text(0, 60, 20))
    if (ch >= '0' && ch <= '9') hhmmss = hhmmss * 10 + (ch - '0');
  return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

// Passes a second on the departure screen (brakes set, no key: 1.2
// simulated seconds a pass) at the pace, after pressing + that many times.
double passesPerSecond(const std::string& binary, const std::string& pace, int pluses,
                       double seconds) {
  Child c = start(binary, {"--seed", "1", "--vt52", "--pace", pace});
  flightsim::ScreenModel screen;
  std::string seen;
  untilText(c, "THRUST", seen);
  for (int i = 0; i < pluses; ++i) {
    if (write(c.master, "+", 1) != 1) break;
    seen += drain(c, 0.1);
  }
  seen += drain(c, 0.5);
  screen.feed(seen);
  const long sim0 = clockSeconds(screen);
  const auto t0 = Clock::now();
  screen.feed(drain(c, seconds));
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const long sim1 = clockSeconds(screen);
  stop(c);
  return static_cast<double>(sim1 - sim0) / 1.2 / wall;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH-TO-flightsim [SECONDS]\n", argv[0]);
    return 2;
  }
  const std::string binary = argv[1];
  const double seconds = argc > 2 ? std::atof(argv[2]) : 30;

  {
    Child c = start(binary, {"--seed", "1"});
    std::string seen;
    const double first = untilText(c, "CLEARED AS FILED", seen);
    std::printf("time from start to the first frame: %.1f ms\n", first * 1000);
    // The briefing lasts 10 s; then the departure screen waits between passes.
    untilText(c, "THRUST", seen);
    drain(c, 1);
    const double cpu0 = cpuSeconds(c.pid);
    const auto t0 = Clock::now();
    drain(c, seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds(c.pid) - cpu0;
    std::printf("CPU while waiting at the default pace: %.4f s in %.0f s = %.3f%% of one core\n",
                cpu, wall, 100 * cpu / wall);
    stop(c);
  }
  const double window = seconds < 10 ? seconds : 10;
  const double curses = bytesPerPass(binary, {"--seed", "1"}, window);
  const double raw = bytesPerPass(binary, {"--seed", "1", "--vt52"}, window);
  std::printf("bytes per steady pass: curses host %.0f, raw VT52 stream %.0f\n", curses, raw);
  struct Rate {
    const char* pace;
    int pluses;
    const char* what;
  };
  for (const Rate r : {Rate{"0", 0, "back to back, the most there can be"},
                       Rate{"0.01", 0, "x1, 100 wanted"}, Rate{"0.01", 3, "x8, 800 wanted"},
                       Rate{"0.004", 2, "x4, 1000 wanted"}, Rate{"0.004", 3, "x8, 2000 wanted"}})
    std::printf("passes a second at --pace %s %s: %.0f\n", r.pace, r.what,
                passesPerSecond(binary, r.pace, r.pluses, 3));
  return 0;
}
