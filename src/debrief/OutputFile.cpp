/*
 * Delivers a finished text to the output the user named, without leaving a half-written regular
 * file under that name. writeOutputFile looks at what the name stands for and picks one of two
 * ways. Regular files and unused names go through replaceFile, which fills a temporary file and
 * renames it; standard output, pipes and devices are written into directly. Each step returns
 * nothing on success and a complete message on failure.
 */
#include "debrief/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "debrief/NumberText.h"
#include "posix/Descriptor.h"
#include "posix/Printable.h"

namespace flightsim::debrief {
namespace {

// An err of 0 means that no system error lies behind the failure, and the bracket is left out.
std::string failure(const std::filesystem::path& out, std::string_view what, int err) {
  std::string m = "cannot write ";
  m.append(out == "-" ? "to the standard output" : shown(out));
  m.append(": ");
  m.append(what);
  if (err != 0) {
    m.append(" (");
    m.append(errnoText(err));
    m.push_back(')');
  }
  return m;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // A path that can't be looked at counts as a different file, which is why the caller compares
  // the names as well.
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Into a new file beside out, then renamed over it.
std::optional<std::string> replaceFile(const std::filesystem::path& out,
                                       const std::filesystem::path& shownAs,
                                       std::string_view text) {
  const std::filesystem::path dir = out.parent_path();
  const std::string base = out.filename().string();
  std::filesystem::path temp;
  Descriptor fd;
  int err = 0;
  // A name of its own beside OUT; the same directory keeps the rename whole.
  for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
    // For debrief.svg, process 4711 and the second attempt the name is .debrief.svg.tmp-4711-1.
    std::string name = ".";
    name.append(base);
    name.append(".tmp-");
    appendInt(name, static_cast<long long>(::getpid()));
    name.push_back('-');
    appendInt(name, attempt);
    temp = dir / name;
    // O_EXCL makes the open fail on a name already in use, be it a file or a link, instead of
    // writing into it.
    fd =
        openHigh(AT_FDCWD, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
    err = errno;
    // Only a taken name is worth another attempt; other errors would just repeat.
    if (!fd && err != EEXIST) break;
  }
  if (!fd) return failure(shownAs, "cannot create a file in its directory", err);

  err = writeAll(fd.get(), text);
  // The contents must reach the disk before the rename, or a crash could leave the final name on
  // an incomplete file.
  if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
  // Closing can report a late write error, so its result counts, but an earlier error is kept.
  // release() gives up ownership so that the descriptor is not closed a second time.
  if (::close(fd.release()) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return failure(shownAs, "the write failed", err);
  }
  // The rename swaps the name in one step: a reader finds either the old file or the complete new
  // one.
  if (::rename(temp.c_str(), out.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    return failure(shownAs, "cannot put it in place", err);
  }
  return std::nullopt;
}

std::optional<std::string> writeInto(int fd, const std::filesystem::path& shownAs,
                                     std::string_view text) {
  if (const int err = writeAll(fd, text); err != 0)
    return failure(shownAs, "the write failed", err);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> writeOutputFile(const std::filesystem::path& out, std::string_view text,
                                           const std::filesystem::path& flightFile) {
  if (out.empty()) return failure(out, "no file name", 0);
  if (out == "-") return writeInto(STDOUT_FILENO, out, text);
  // Checked before anything is created, since replacing the output would destroy the recording it
  // was drawn from.
  if (!flightFile.empty() && (sameFile(out, flightFile) || out == flightFile))
    return failure(out, "it is the flight file itself", 0);

  // What is there now: only a regular file (or nothing) is replaced; a
  // link to a regular file replaces that file and stays a link; a pipe or a
  // device stays itself and is written into.
  struct stat st {};
  // lstat looks at the name itself, so a link is seen as a link; a missing name simply means a new
  // file.
  if (::lstat(out.c_str(), &st) != 0) {
    if (errno != ENOENT) return failure(out, "cannot look at it", errno);
    return replaceFile(out, out, text);
  }
  const bool link = S_ISLNK(st.st_mode);
  // stat follows the link, so from here on st describes its target.
  if (link && ::stat(out.c_str(), &st) != 0) return failure(out, "it is a link to nothing", errno);
  if (S_ISDIR(st.st_mode)) return failure(out, "it is a directory", 0);
  if (S_ISREG(st.st_mode)) {
    if (!link) return replaceFile(out, out, text);
    // The temporary file has to be made beside the target, not beside the link. realpath allocates
    // the result, which is freed once copied into target; messages still show the name the user
    // gave.
    char* resolved = ::realpath(out.c_str(), nullptr);
    if (resolved == nullptr) return failure(out, "cannot follow the link", errno);
    const std::filesystem::path target = resolved;
    std::free(resolved);
    return replaceFile(target, out, text);
  }
  // There is no O_CREAT, so nothing is created if the pipe or device has gone in the meantime.
  const Descriptor fd = openHigh(AT_FDCWD, out.c_str(), O_WRONLY | O_NOCTTY);
  if (!fd) return failure(out, "cannot open it", errno);
  // Whatever took the name meanwhile: a regular file is never written over
  // in part.
  if (::fstat(fd.get(), &st) != 0 || S_ISREG(st.st_mode))
    return failure(out, "it changed while being written", 0);
  return writeInto(fd.get(), out, text);
}

// Compares device and inode, so another name for the same terminal or pipe is recognised. A
// regular file does not count, even when standard output is redirected into it.
bool isStandardOutput(const std::filesystem::path& out) {
  if (out == "-") return true;
  struct stat ours {};
  struct stat named {};
  return ::fstat(STDOUT_FILENO, &ours) == 0 && ::stat(out.c_str(), &named) == 0 &&
         ours.st_dev == named.st_dev && ours.st_ino == named.st_ino && !S_ISREG(named.st_mode) &&
         !S_ISDIR(named.st_mode);
}

std::filesystem::path defaultOutputPath(const std::filesystem::path& flightFile,
                                        std::string_view extension) {
  std::filesystem::path p = flightFile;
  // Only the last extension is exchanged, so "a.b.dat" with "svg" gives "a.b.svg" in the same
  // directory.
  p.replace_extension(extension);
  return p;
}

}  // namespace flightsim::debrief
