#include "recorder/FlightWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "recorder/FlightDirectory.h"

namespace flightsim {

namespace {

// Names tried after a clash before giving up.
constexpr int maxAttempts = 1000;

// Makes a new directory entry durable; a failure here costs at most the
// name after a power cut, never the game, so it is not reported.
void syncDirectory(int dirFd) {
  if (dirFd >= 0) ::fsync(dirFd);
}

}  // namespace

FlightWriter FlightWriter::inDirectory(const std::filesystem::path& dir, const FlightHeader& header,
                                       WriterOptions options) {
  FlightWriter w;
  w.options_ = options;
  if (!w.checkHeader(header)) return w;
  std::string error;
  if (!makeFlightsDirectory(dir, error)) {
    w.turnOff("this flight is not recorded: " + error);
    return w;
  }
  const Descriptor dirFd = openHigh(AT_FDCWD, dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (!dirFd) error = "cannot open the directory " + shown(dir) + ": " + errnoText(errno);
  return inDirectory(dirFd, dir, error, header, options);
}

FlightWriter FlightWriter::inDirectory(const Descriptor& dirFd, const std::filesystem::path& dir,
                                       const std::string& error, const FlightHeader& header,
                                       WriterOptions options) {
  FlightWriter w;
  w.options_ = options;
  if (!w.checkHeader(header)) return w;
  if (!dirFd) {
    w.turnOff("this flight is not recorded: " + error);
    return w;
  }
  for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
    const std::string name = flightFileName(header.date, header.seed, attempt);
    Descriptor fd =
        openHigh(dirFd.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600);
    if (!fd && errno == EEXIST) continue;
    w.path_ = dir / name;
    if (!fd) {
      w.turnOff("this flight is not recorded: cannot make " + shown(w.path_) + ": " +
                errnoText(errno));
      return w;
    }
    w.fd_ = std::move(fd);
    w.writeHeader(header, dirFd.get(), name.c_str());
    return w;
  }
  w.turnOff("this flight is not recorded: every name for it in " + shown(dir) + " is taken");
  return w;
}

FlightWriter FlightWriter::toFile(const std::filesystem::path& path, const FlightHeader& header,
                                  WriterOptions options) {
  FlightWriter w;
  w.options_ = options;
  w.path_ = path;
  if (!w.checkHeader(header)) return w;
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  const Descriptor dirFd = openHigh(AT_FDCWD, parent.c_str(), O_RDONLY | O_DIRECTORY);
  // Made in the directory opened, so that the name removed after a failed
  // header is the one made here.
  const int at = dirFd ? dirFd.get() : AT_FDCWD;
  const std::string name = dirFd ? path.filename().string() : path.string();
  Descriptor fd = openHigh(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600);
  if (!fd) {
    const int err = errno;
    w.existed_ = err == EEXIST;
    w.turnOff(w.existed_ ? shown(path) + " exists: a flight is never recorded over another file"
                         : "this flight is not recorded: cannot make " + shown(path) + ": " +
                               errnoText(err));
    return w;
  }
  w.fd_ = std::move(fd);
  w.writeHeader(header, at, name.c_str());
  return w;
}

bool FlightWriter::checkHeader(const FlightHeader& header) {
  const std::string lines = headerLines(header);
  std::string_view rest = lines;
  while (!rest.empty()) {
    const auto newline = rest.find('\n');
    if (!check_.line(rest.substr(0, newline))) {
      turnOff("this flight is not recorded: its header line \"" +
              printable(rest.substr(0, newline)) + "\" would not read back: " + check_.error());
      return false;
    }
    rest.remove_prefix(newline + 1);
  }
  return true;
}

bool FlightWriter::writeHeader(const FlightHeader& header, int dirFd, const char* name) {
  // The whole header at once: a file of ours has all of it or none.
  if (const int err = writeAll(headerLines(header)); err != 0) {
    // Nothing of the flight is in it yet: the file made for it goes again,
    // unless something else has taken its name meanwhile.
    struct stat ours {};
    struct stat named {};
    if (::fstat(fd_.get(), &ours) == 0 &&
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ours.st_dev == named.st_dev &&
        ours.st_ino == named.st_ino)
      ::unlinkat(dirFd, name, 0);
    turnOff("this flight is not recorded: writing " + shown(path_) + " failed: " + errnoText(err));
    return false;
  }
  syncDirectory(dirFd);
  return true;
}

void FlightWriter::turnOff(std::string message) {
  fd_.reset();
  if (failure_.empty()) failure_ = std::move(message);
}

int FlightWriter::writeAll(std::string_view bytes) {
  if (const int err = flightsim::writeAll(fd_.get(), bytes); err != 0) return err;
  // A file that cannot be synced at all (EINVAL) still holds the lines; any
  // other failure may have lost them.
  if (options_.syncEachLine && ::fdatasync(fd_.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

void FlightWriter::put(const std::string& line, bool essential) {
  if (!recording()) return;
  const std::string_view text = std::string_view(line).substr(0, line.size() - 1);
  if (!check_.line(text)) {
    // A line that would not read back is never written. Without a key or
    // an answer the file could not fly the flight on, so it ends there; a
    // summary line is only left out.
    std::string why = "the line \"" + printable(text) + "\" would not read back: " + check_.error();
    if (essential) {
      turnOff("the recording of this flight stopped: " + why);
    } else {
      if (failure_.empty()) failure_ = "the recording of this flight is incomplete: " + why;
      check_.takeBack();
    }
    return;
  }
  if (check_.flight().lastPass > lastPass_) lastPass_ = check_.flight().lastPass;
  if (const int err = writeAll(line); err != 0) {
    std::string where = "the recording of this flight stopped at pass ";
    appendUnsigned(where, lastPass_);
    turnOff(where + ": writing " + shown(path_) + " failed: " + errnoText(err) +
            "; what was recorded until then is kept");
  }
}

void FlightWriter::key(std::uint64_t pass, std::string_view key) {
  if (key.empty()) return;
  if (key.size() != 1) {
    std::string line = "key ";
    appendUnsigned(line, pass);
    put(line + ' ' + std::string(key) + '\n');
    return;
  }
  put(keyLine(pass, key[0]));
}

void FlightWriter::answer(std::uint64_t pass, AnswerKind kind,
                          std::optional<std::string_view> text) {
  put(answerLine(pass, kind, text));
}

void FlightWriter::answerValue(std::uint64_t pass, AnswerKind kind, std::optional<float> value) {
  if (!value) {
    answer(pass, kind, std::nullopt);
    return;
  }
  const std::string text = answerText(*value);
  answer(pass, kind, text);
}

void FlightWriter::takeover(std::uint64_t pass) {
  put(takeoverLine(pass));
}

void FlightWriter::capture(std::uint64_t pass, float frequency) {
  put(captureLine(pass, frequency), false);
}

void FlightWriter::touchdown(std::uint64_t pass, float along, float cross) {
  put(touchdownLine(pass, along, cross), false);
}

void FlightWriter::end(std::uint64_t pass, const Ending& ending, float clockSeconds,
                       std::optional<int> score) {
  put(clockLine(pass, clockSeconds), false);
  if (score) put(scoreLine(pass, *score), false);
  put(endLine(pass, ending));
  fd_.reset();
}

void FlightWriter::copyReplayed(FlightEvents& events, std::uint64_t before) {
  // The flight's inputs and its capture; what it wrote once its run was
  // over (touchdown, clock, end) belongs to that run only.
  while (const FlightEvent* e = events.next()) {
    if (e->pass >= before) return;
    if (e->kind > EventKind::capture) continue;
    put(eventLine(*e), e->kind != EventKind::capture);
  }
}

void FlightWriter::copyReplayed(const Flight& flight, std::uint64_t before) {
  FlightEventsOf events(flight);
  copyReplayed(events, before);
}

}  // namespace flightsim
