#include "debrief/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "debrief/NumberText.h"

namespace flightsim::debrief {
namespace {

std::string failure(const std::filesystem::path& out, std::string_view what, int err) {
  std::string m = "cannot write ";
  m.append(out.string());
  m.append(": ");
  m.append(what);
  if (err != 0) {
    m.append(" (");
    m.append(std::system_category().message(err));
    m.push_back(')');
  }
  return m;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// A descriptor above the standard three, so that a closed stdout can never
// end up holding the picture.
int aboveStandard(int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int err = errno;
  ::close(fd);
  errno = err;
  return moved;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::optional<std::string> writeOutputFile(const std::filesystem::path& out, std::string_view text,
                                           const std::filesystem::path& flightFile) {
  if (out.empty()) return failure(out, "no file name", 0);
  if (!flightFile.empty() && (sameFile(out, flightFile) || out == flightFile))
    return failure(out, "it is the flight file itself", 0);
  std::error_code ec;
  if (std::filesystem::is_directory(out, ec)) return failure(out, "it is a directory", 0);

  const std::filesystem::path dir = out.parent_path();
  const std::string base = out.filename().string();
  std::filesystem::path temp;
  int fd = -1;
  int err = 0;
  // A name of its own beside OUT; the same directory keeps the rename whole.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    std::string name = ".";
    name.append(base);
    name.append(".tmp-");
    appendInt(name, static_cast<long long>(::getpid()));
    name.push_back('-');
    appendInt(name, attempt);
    temp = dir / name;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    err = errno;
    if (fd < 0 && err != EEXIST) break;
  }
  fd = aboveStandard(fd);
  if (fd < 0) return failure(out, "cannot create a file in its directory", err);

  bool ok = writeAll(fd, text);
  err = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return failure(out, "the write failed", err);
  }
  if (::rename(temp.c_str(), out.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    return failure(out, "cannot put it in place", err);
  }
  return std::nullopt;
}

std::filesystem::path defaultOutputPath(const std::filesystem::path& flightFile,
                                        std::string_view extension) {
  std::filesystem::path p = flightFile;
  p.replace_extension(extension);
  return p;
}

}  // namespace flightsim::debrief
