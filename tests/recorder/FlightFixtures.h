#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "recorder/FlightFormat.h"

namespace flightsim::testing {

// A fresh directory of its own for each test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] == '/' ? base : "/tmp") + "/flights.XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // Directories a test made unreadable must be opened up to be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// "stem7.flight"
inline std::string flightName(std::string_view stem, std::uint64_t n) {
  std::string name(stem);
  name += std::to_string(n);
  name += ".flight";
  return name;
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a directory holds: each entry's name with its size, mode and
// modification time, so a test can see that nothing was touched.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    std::string content;
    if (S_ISREG(st.st_mode) && st.st_size < (1 << 20)) content = readFile(e.path());
    out[e.path().string()] = std::to_string(st.st_size) + " " + std::to_string(st.st_mode) + " " +
                             std::to_string(st.st_mtim.tv_sec) + "." +
                             std::to_string(st.st_mtim.tv_nsec) + " " + content;
  }
  return out;
}

// Runs fn in a child process and gives its exit status (-1 when it did not
// exit normally); what fn writes to the pipe fd it is given comes back in
// said. For what must not touch the test process: closed standard
// descriptors, resource limits, another user.
inline int inChild(const std::function<int(int fd)>& fn, std::string* said = nullptr) {
  int p[2];
  if (::pipe(p) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    ::_exit(fn(p[1]));
  }
  ::close(p[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) text.append(buf, buf + n);
  ::close(p[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (said) *said = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void tell(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The header of sampleFlight, without its date line and with it.
inline constexpr const char* undatedSampleHeader =
    "flightsim-flight 2\nprogram 1.0.0\nseed 7\npace 0.5\nstart briefing\n";
inline FlightHeader sampleHeader() {
  FlightHeader h;
  h.program = "1.0.0";
  h.seed = 7;
  h.pace = 0.5;
  h.date = StartTime{2026, 12, 1, 16, 3, 22, 60};
  return h;
}

// A flight of a few keys and answers, the way the writer lays it out.
inline const char* sampleFlight =
    "flightsim-flight 2\n"
    "program 1.0.0\n"
    "seed 7\n"
    "pace 0.5\n"
    "start briefing\n"
    "date 2026-12-01T16:03:22+01:00\n"
    "key 12 L\n"
    "key 14 B\n"
    "key 20 F\n"
    "key 340 V\n"
    "answer 340 frequency 112.8\n"
    "key 352 r\n"
    "answer 352 radial cancel\n"
    "takeover 500\n"
    "key 500  \n"
    "capture 900 112.8\n"
    "touchdown 1234 -1234.5 -3.5\n"
    "clock 1234 30331.2\n"
    "end 1234 report 0\n";

}  // namespace flightsim::testing
