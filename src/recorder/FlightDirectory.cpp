/*
 * Settles where flight files live, opens that directory step by step and builds the file names
 * used in it. openFlightsDirectory has makeFlightsDirectory make the outer part of the path, then
 * walks the last two components by descriptor, each opened relative to the one before it. Failures
 * come back as text in the caller's error string beside an empty path, false or an invalid
 * descriptor. Nothing is kept between calls.
 */
#include "recorder/FlightDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "posix/Descriptor.h"

namespace flightsim {

namespace {

// Writes only the two lowest digits, padded with a zero: 7 gives "07", 123 gives "23". v must not
// be negative.
void appendTwo(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::filesystem::path flightsDirectory(const char* xdgStateHome, const char* home,
                                       std::string& error) {
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
    return std::filesystem::path(xdgStateHome) / "flightsim" / "flights";
  if (home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".local" / "state" / "flightsim" / "flights";
  error = "no place for the flight files: neither XDG_STATE_HOME nor HOME is an absolute path";
  return {};
}

bool makeFlightsDirectory(const std::filesystem::path& dir, std::string& error) {
  // Each component in turn, from the root down, so that every directory
  // made on the way gets mode 0700.
  std::filesystem::path at;
  for (const auto& part : dir) {
    at /= part;
    // An empty part comes from a trailing slash, and the others name directories that exist
    // already. They still join the path but need no mkdir.
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    if (::mkdir(at.c_str(), 0700) == 0) continue;
    // Saved at once, because the stat below may overwrite errno.
    const int err = errno;
    struct stat st {};
    // stat follows links, so a link to a directory passes here. When stat itself fails, as on a
    // dangling link, the mkdir error is reported instead.
    if (err == EEXIST && ::stat(at.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      error = "cannot make the directory " + shown(at) + ": a file of that name is in the way";
      return false;
    }
    error = "cannot make the directory " + shown(at) + ": " + errnoText(err);
    return false;
  }
  return true;
}

Descriptor openFlightsDirectory(const std::filesystem::path& dir, std::string& error, bool make) {
  // "/home/u/.local/state/flightsim/flights" splits into the names "flightsim" and "flights" and
  // the base "/home/u/.local/state".
  const std::filesystem::path own[2] = {dir.parent_path().filename(), dir.filename()};
  const std::filesystem::path base = dir.parent_path().parent_path();
  // A trailing slash leaves the last name empty, a relative path of two names leaves no base, and
  // ".." would step back out of the directory just opened.
  if (own[0].empty() || own[1].empty() || base.empty() || own[0] == ".." || own[1] == "..") {
    error = "the directory " + shown(dir) + " is no place for flights";
    return {};
  }
  if (make && !makeFlightsDirectory(base, error)) return {};
  Descriptor at = openHigh(AT_FDCWD, base.c_str(), O_RDONLY | O_DIRECTORY);
  if (!at) {
    // Unchecked yet: whoever makes it says what is wrong with it.
    if (!make) return {};
    error = "cannot open the directory " + shown(base) + ": " + errnoText(errno);
    return {};
  }
  std::filesystem::path path = base;
  for (const std::filesystem::path& name : own) {
    path /= name;
    // EEXIST is no failure here: the open and the checks below decide whether what is there will
    // do.
    if (make && ::mkdirat(at.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make the directory " + shown(path) + ": " + errnoText(errno);
      return {};
    }
    Descriptor next = openHigh(at.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!next) {
      const int err = errno;
      // A link is refused; a file in the way is no one's plant, and whoever
      // makes or lists the directory says so.
      struct stat in {};
      // Opening a link with these flags can fail with ENOTDIR just as a plain file does, so the
      // error code alone cannot tell the two apart.
      const bool link =
          ::fstatat(at.get(), name.c_str(), &in, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(in.st_mode);
      if (!make && !link && (err == ENOENT || err == ENOTDIR)) return {};
      error = "the directory " + shown(path) +
              (err == ELOOP || err == ENOTDIR ? " is not a directory of its own: a link or a file "
                                                "is in its place"
                                              : " cannot be opened: " + errnoText(err));
      return {};
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer is about the directory that will be
    // used even if the name is changed meanwhile.
    if (::fstat(next.get(), &st) != 0) {
      error = "cannot look at the directory " + shown(path) + ": " + errnoText(errno);
      return {};
    }
    if (st.st_uid != ::geteuid()) {
      error = "the directory " + shown(path) + " belongs to another user";
      return {};
    }
    // Mode 0755 passes, 0775 does not.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
      error = "the directory " + shown(path) + " may be written by other users";
      return {};
    }
    // The directory just checked is the starting point for the next name, and after the second
    // name it is the result.
    at = std::move(next);
  }
  return at;
}

std::string flightFileName(const std::optional<StartTime>& date, std::uint64_t seed, int attempt) {
  std::string name;
  if (date) {
    // The date part of the start time, then its hours, minutes, seconds.
    const std::string stamp = formatStartTime(*date);
    name = stamp.substr(0, 10) + '-';
    appendTwo(name, date->hour);
    appendTwo(name, date->minute);
    appendTwo(name, date->second);
  } else {
    name = "undated";
  }
  name += "-seed";
  appendUnsigned(name, seed);
  if (attempt > 1) {
    name += '-';
    appendUnsigned(name, static_cast<std::uint64_t>(attempt));
  }
  return name + ".flight";
}

}  // namespace flightsim
