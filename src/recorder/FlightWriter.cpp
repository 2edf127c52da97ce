/*
 * Records a flight as a text file, one line at a time. A factory checks the header by reading it
 * back, creates a file that did not exist before and writes the header to it. After that each
 * event method fills in a FlightEvent and hands it to put(), which checks the event against the
 * reader's rules, updates the order state and writes the line. The open descriptor is the on/off
 * switch: turnOff() closes it and keeps a message, and put() then drops whatever still comes.
 * Events must arrive in the order the reader accepts, with end() last, since it closes the file.
 */
#include "recorder/FlightWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <system_error>

#include "console/LineInput.h"
#include "recorder/FlightDirectory.h"
#include "recorder/FlightParser.h"

namespace flightsim {

namespace {

// Names tried after a clash before giving up.
constexpr int maxAttempts = 1000;

// Makes a new directory entry durable; a failure here costs at most the
// name after a power cut, never the game, so it is not reported.
void syncDirectory(int dirFd) {
  // toFile() may pass AT_FDCWD, which is negative and no open directory; there is nothing to sync
  // then.
  if (dirFd >= 0) ::fsync(dirFd);
}

// The header as written: always in the current version, also when it was
// taken from a file of an older one.
std::string writtenHeaderLines(FlightHeader header) {
  header.format = flightFormatVersion;
  return headerLines(header);
}

}  // namespace

// Opens the directory and leaves the rest to the overload below, which also reports a directory
// that could not be opened.
FlightWriter FlightWriter::inDirectory(const std::filesystem::path& dir, const FlightHeader& header,
                                       WriterOptions options) {
  FlightWriter w;
  w.options_ = options;
  // Checked before the directory is made, so a header that would not read back leaves nothing
  // behind on disk.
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
  // With O_EXCL the test for a free name and the making of the file are one step, so two programs
  // that start in the same second with the same seed cannot end up sharing a file.
  for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
    const std::string name = flightFileName(header.date, header.seed, attempt);
    Descriptor fd =
        openHigh(dirFd.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600);
    // Only a taken name is worth another try; other errors, such as a full disk, would meet the
    // next name too.
    if (!fd && errno == EEXIST) continue;
    // Set before the descriptor is looked at, so that path() names the file also when making it
    // failed.
    w.path_ = dir / name;
    if (!fd) {
      w.turnOff("this flight is not recorded: cannot make " + shown(w.path_) + ": " +
                errnoText(errno));
      return w;
    }
    w.fd_ = std::move(fd);
    // The result is not needed: on failure writeHeader() has already turned the writer off and set
    // the message.
    w.writeHeader(header, dirFd.get(), name.c_str());
    return w;
  }
  w.turnOff("this flight is not recorded: every name for it in " + shown(dir) + " is taken");
  return w;
}

// Tries just the one name asked for. A clash is not worked around as in inDirectory() but reported
// through fileExisted().
FlightWriter FlightWriter::toFile(const std::filesystem::path& path, const FlightHeader& header,
                                  WriterOptions options) {
  FlightWriter w;
  w.options_ = options;
  w.path_ = path;
  if (!w.checkHeader(header)) return w;
  // A bare name such as "a.flight" has no parent path, so the current directory is opened for it.
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  const Descriptor dirFd = openHigh(AT_FDCWD, parent.c_str(), O_RDONLY | O_DIRECTORY);
  // Made in the directory opened, so that the name removed after a failed
  // header is the one made here.
  const int at = dirFd ? dirFd.get() : AT_FDCWD;
  // For "logs/a.flight" this is "a.flight" inside the opened "logs". A directory that may be
  // written but not read cannot be opened this way; then the full path is used from the current
  // directory.
  const std::string name = dirFd ? path.filename().string() : path.string();
  Descriptor fd = openHigh(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600);
  if (!fd) {
    // Kept at once, as building the messages below may change errno.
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

// Feeds the header lines one by one to a parser, exactly as they will be written, and turns the
// writer off at the first one refused.
bool FlightWriter::checkHeader(const FlightHeader& header) {
  // The header is checked by the reader itself, once: it holds free text
  // (the program version) that no type keeps right.
  FlightParser check(false);
  const std::string lines = writtenHeaderLines(header);
  std::string_view rest = lines;
  while (!rest.empty()) {
    // Relies on headerLines() ending each line, the last too, with a newline: without one, newline
    // + 1 wraps to 0 and rest would never get shorter.
    const auto newline = rest.find('\n');
    if (!check.line(rest.substr(0, newline))) {
      turnOff("this flight is not recorded: its header line \"" +
              printable(rest.substr(0, newline)) + "\" would not read back: " + check.error());
      return false;
    }
    rest.remove_prefix(newline + 1);
  }
  return true;
}

bool FlightWriter::writeHeader(const FlightHeader& header, int dirFd, const char* name) {
  // The whole header at once: a file of ours has all of it or none.
  if (const int err = writeAll(writtenHeaderLines(header)); err != 0) {
    // Nothing of the flight is in it yet: the file made for it goes again,
    // unless something else has taken its name meanwhile.
    struct stat ours {};
    struct stat named {};
    // Device and inode together identify a file. A symbolic link put at the name is compared
    // itself, not its target, so it does not match. This has to come before turnOff(), which
    // closes the descriptor that fstat needs.
    if (::fstat(fd_.get(), &ours) == 0 &&
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ours.st_dev == named.st_dev &&
        ours.st_ino == named.st_ino)
      ::unlinkat(dirFd, name, 0);
    turnOff("this flight is not recorded: writing " + shown(path_) + " failed: " + errnoText(err));
    return false;
  }
  // After the content, so that a name that lasts through a power cut leads to a file with its
  // header.
  syncDirectory(dirFd);
  return true;
}

void FlightWriter::turnOff(std::string message) {
  fd_.reset();
  // The first failure is kept, as later ones tend to follow from it; a mere note gives way to it.
  if (failure_.empty() || noted_) failure_ = std::move(message);
  noted_ = false;
}

void FlightWriter::note(std::string message) {
  if (!failure_.empty()) return;
  failure_ = std::move(message);
  noted_ = true;
}

int FlightWriter::writeAll(std::string_view bytes) {
  // A replacing writer has its own way of writing and syncing until it takes its place.
  if (replacement_) return writeBeside(bytes);
  if (const int err = flightsim::writeAll(fd_.get(), bytes); err != 0) return err;
  // A file that cannot be synced at all (EINVAL) still holds the lines; any
  // other failure may have lost them.
  if (options_.syncEachLine && ::fdatasync(fd_.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

// Changes nothing: put() moves the order and key state on only after an event has passed here, so
// a refused event leaves no trace in later checks.
std::string FlightWriter::refusal(const FlightEvent& e) const {
  // A flight can be closed before its first pass, so these two lines may carry pass 0.
  const bool mayBeZero = e.kind == EventKind::clock || e.kind == EventKind::end;
  if (e.pass == 0 && !mayBeZero) return "bad pass 0 (a whole number from 1)";
  switch (e.kind) {
    case EventKind::takeover:
      break;
    case EventKind::key:
      if (!validKey(e.key))
        return "key \"" + printable(std::string_view(&e.key, 1)) +
               "\" is not a key the game can read";
      break;
    case EventKind::answer: {
      const RecordedAnswer& a = e.answer;
      const std::string_view kind = answerKindName(a.kind);
      // A cancelled answer has no value, and so no text to check.
      if (a.value && !validAnswerText(a.kind, a.text)) {
        std::string why = "bad " + std::string(kind) + " answer \"" + printable(a.text) +
                          "\" (a sign, digits and one point, at most ";
        appendUnsigned(why, static_cast<std::uint64_t>(answerWidth(a.kind)));
        return why + " characters)";
      }
      const char opens = a.kind == AnswerKind::frequency ? 'V' : 'R';
      // The reader ties an answer to the key that opened its prompt: the event just before must be
      // that key, in the same pass. Either case will do: for a frequency 'V' (86) or 'v' (86 + 32
      // = 118).
      const bool follows = order_.any() && order_.lastKind() == EventKind::key &&
                           order_.lastPass() == e.pass &&
                           (lastKey_ == opens || lastKey_ == opens + ('a' - 'A'));
      if (!follows) {
        std::string why = "a " + std::string(kind) + " answer in pass ";
        appendUnsigned(why, e.pass);
        return why + " that does not follow the " + std::string(1, opens) + " key of its pass";
      }
      break;
    }
    case EventKind::capture:
      // Infinity and NaN are refused here, before they get into the file.
      if (!std::isfinite(e.frequency)) return "bad capture frequency";
      if (captured_) return "a second capture";
      break;
    case EventKind::touchdown:
      if (!std::isfinite(e.along) || !std::isfinite(e.cross)) return "bad touchdown point";
      break;
    case EventKind::clock:
      if (!std::isfinite(e.seconds)) return "bad clock";
      break;
    case EventKind::score:
      if (e.score < 0 || e.score > 100) return "bad score";
      break;
    case EventKind::end:
      // The ending is turned into words and parsed again; one that comes back as something else
      // could not be told from the file.
      if (parseEndingWords(endingWords(e.ending)) != e.ending) return "bad ending";
      break;
  }
  // Last comes the place of the event among those already taken, by kind and pass.
  return order_.refusal(e.kind, e.pass);
}

void FlightWriter::refuse(std::string_view shown, const std::string& why, bool essential) {
  const std::string said = "the line \"" + printable(shown) + "\" would not read back: " + why;
  if (essential) {
    turnOff("the recording of this flight stopped: " + said);
  } else if (failure_.empty() || noted_) {
    failure_ = "the recording of this flight is incomplete: " + said;
    noted_ = false;
  }
}

void FlightWriter::put(const FlightEvent& e, bool essential) {
  if (!recording()) return;
  const std::string line = eventLine(e);
  if (const std::string why = refusal(e); !why.empty()) {
    // The line without its newline, for the message.
    refuse(std::string_view(line).substr(0, line.size() - 1), why, essential);
    return;
  }
  // The state moves on before the write, so the message below names the pass whose line failed,
  // not the one before it.
  order_.take(e.kind, e.pass);
  if (e.kind == EventKind::capture) captured_ = true;
  if (e.kind == EventKind::key) lastKey_ = e.key;
  if (e.pass > lastPass_) lastPass_ = e.pass;
  if (const int err = writeAll(line); err != 0) {
    std::string where = "the recording of this flight stopped at pass ";
    appendUnsigned(where, lastPass_);
    turnOff(where + ": writing " + shown(path_) + " failed: " + errnoText(err) +
            "; what was recorded until then is kept");
  }
}

void FlightWriter::key(std::uint64_t pass, std::string_view key) {
  if (key.empty() || !recording()) return;
  // An event holds a single character, so a longer key cannot go through put(); its line is put
  // together here for the message. It is essential, like the other keys, and ends the recording.
  if (key.size() != 1) {
    std::string shown = "key ";
    appendUnsigned(shown, pass);
    refuse(shown + ' ' + std::string(key),
           "key \"" + printable(key) + "\" is more than one character", true);
    return;
  }
  FlightEvent e = eventAt(EventKind::key, pass);
  e.key = key[0];
  put(e);
}

void FlightWriter::answer(std::uint64_t pass, AnswerKind kind,
                          std::optional<std::string_view> text) {
  FlightEvent e = eventAt(EventKind::answer, pass);
  e.answer.pass = pass;
  e.answer.kind = kind;
  if (text) {
    // Text that does not parse still gets a value, 0, so that refusal() sees it as typed and
    // judges the text itself instead of taking it for a cancel.
    e.answer.text = *text;
    // Typed, not cancelled: the line holds the text.
    e.answer.value = parseAnswer(*text).value_or(0);
  }
  put(e);
}

void FlightWriter::answerValue(std::uint64_t pass, AnswerKind kind, std::optional<float> value) {
  if (!value) {
    answer(pass, kind, std::nullopt);
    return;
  }
  // Held in a local string because answer() takes only a view of it.
  const std::string text = answerText(*value);
  answer(pass, kind, text);
}

void FlightWriter::takeover(std::uint64_t pass) {
  put(eventAt(EventKind::takeover, pass));
}

void FlightWriter::capture(std::uint64_t pass, float frequency) {
  FlightEvent e = eventAt(EventKind::capture, pass);
  e.frequency = frequency;
  put(e, false);
}

void FlightWriter::touchdown(std::uint64_t pass, float along, float cross) {
  FlightEvent e = eventAt(EventKind::touchdown, pass);
  e.along = along;
  e.cross = cross;
  put(e, false);
}

// Writes clock, score and end in that order. The first two are left out when refused, but the end
// line is essential. Closing the file afterwards leaves failure() as it was and makes recording()
// false.
void FlightWriter::end(std::uint64_t pass, const Ending& ending, float clockSeconds,
                       std::optional<int> score) {
  FlightEvent clock = eventAt(EventKind::clock, pass);
  clock.seconds = clockSeconds;
  put(clock, false);
  if (score) {
    FlightEvent card = eventAt(EventKind::score, pass);
    card.score = *score;
    put(card, false);
  }
  FlightEvent last = eventAt(EventKind::end, pass);
  last.ending = ending;
  put(last);
  fd_.reset();
}

void FlightWriter::copyReplayed(FlightEvents& events, std::uint64_t before) {
  // The flight's inputs and its capture; what it wrote once its run was
  // over (touchdown, clock, end) belongs to that run only.
  while (const FlightEvent* e = events.next()) {
    // Events come in pass order, so the first one at or past the limit ends the copy: with before
    // 40, passes up to 39 are taken.
    if (e->pass >= before) return;
    // Depends on the order in which EventKind is declared: a kind that belongs to the replayed
    // part must not come after capture.
    if (e->kind > EventKind::capture) continue;
    // Goes through put() like a live event, so the checks and the last key are right for the
    // flight flown on from here. A refused capture is only left out.
    put(*e, e->kind != EventKind::capture);
  }
}

void FlightWriter::copyReplayed(const Flight& flight, std::uint64_t before) {
  FlightEventsOf events(flight);
  copyReplayed(events, before);
}

}  // namespace flightsim
