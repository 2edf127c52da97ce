/*
 * Reads a flight file from a descriptor or from text in memory, cuts it into lines, and feeds them
 * to a FlightParser. next() asks nextLine() for lines until one yields an event, and nextLine()
 * calls refill() when its piece is used up. When the input is used up, end() judges what is left
 * over and adds the warnings. Faults from reading, cutting and parsing meet in refuse(), which
 * keeps the first. The free functions open and check the file, then drain a stream with finish().
 */
#include "recorder/FlightReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "posix/Descriptor.h"
#include "recorder/FlightParser.h"

namespace flightsim {

namespace {

// No limit on a line: one that crosses the end of the buffer is put together in carry_.
constexpr std::size_t bufferSize = 65536;

}  // namespace

FlightStream::FlightStream(int fd, std::string_view displayName, const ReadOptions& options)
    : fd_(fd), name_(displayName), options_(options), parser_(options.keepInputs) {
  parser_.limitPasses(options.maxPass, options.tooLongFor);
  parser_.startRule(options.startRule);
  buffer_.resize(bufferSize);
}

// fd_ stays -1 here, which is how refill() and nextLine() know to read text_; buffer_ stays empty.
FlightStream::FlightStream(std::string_view text, std::string_view displayName,
                           const ReadOptions& options)
    : text_(text), name_(displayName), options_(options), parser_(options.keepInputs) {
  parser_.limitPasses(options.maxPass, options.tooLongFor);
  parser_.startRule(options.startRule);
}

bool FlightStream::refill() {
  at_ = 0;
  size_ = 0;
  if (eof_) return false;
  // The first call hands out the whole text and sets eof_, so the second reports the end.
  if (fd_ < 0) {
    // A text is one piece.
    eof_ = true;
    size_ = text_.size();
    result_.bytesRead += size_;
    return size_ > 0;
  }
  for (;;) {
    const ssize_t n = ::pread(fd_, buffer_.data(), buffer_.size(), offset_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      refuse(0, "cannot be read: " + errnoText(errno));
      return false;
    }
    if (n == 0) {
      eof_ = true;
      return false;
    }
    size_ = static_cast<std::size_t>(n);
    offset_ += n;
    result_.bytesRead += size_;
    return true;
  }
}

FlightStream::Got FlightStream::nextLine(std::string_view& line) {
  // A joined line was handed out as a view of carry_, so it is cleared only now, when the caller
  // is done with it. Text still in carry_ at the end of the input is therefore an unfinished last
  // line.
  if (carried_) {
    carry_.clear();
    carried_ = false;
  }
  for (;;) {
    const char* data = fd_ < 0 ? text_.data() : buffer_.data();
    const std::string_view rest(data + at_, size_ - at_);
    const auto newline = rest.find('\n');
    const std::string_view piece = rest.substr(0, newline);
    // Tested before anything is appended, so carry_ never outgrows maxLineLength, even on input
    // without a single newline.
    if (carry_.size() + piece.size() > maxLineLength) {
      refuseLong();
      return Got::refused;
    }
    if (newline != std::string_view::npos) {
      at_ += newline + 1;
      if (carry_.empty()) {
        line = piece;
      } else {
        carry_.append(piece);
        line = carry_;
        carried_ = true;
      }
      return Got::line;
    }
    // at_ need not move past this piece, as refill() sets it back to 0 in any case.
    carry_.append(piece);
    if (!refill()) return refused_ ? Got::refused : Got::end;
  }
}

// Header lines yield no event and are passed over. The event returned is the parser's own and is
// overwritten by the next one, so the caller must use or copy it before calling again.
const FlightEvent* FlightStream::next() {
  while (!done_) {
    std::string_view line;
    const Got got = nextLine(line);
    if (got == Got::end) end();
    if (got != Got::line) {
      done_ = true;
      break;
    }
    if (!parser_.line(line)) {
      refuse(parser_.lines(), parser_.error());
      done_ = true;
      break;
    }
    if (const FlightEvent* e = parser_.event()) return e;
  }
  return nullptr;
}

void FlightStream::fail(std::string reason) {
  refuse(0, std::move(reason));
  done_ = true;
}

// Reads on to the end or the first fault. The header is copied before the flight is moved out, and
// is kept for a refused file too. result_ is moved away as well, so this must be the last call on
// the stream.
ReadResult FlightStream::finish() {
  while (next() != nullptr) {
  }
  if (parser_.headerComplete()) result_.header = parser_.flight().header;
  if (!refused_) result_.flight = std::move(parser_.flight());
  return std::move(result_);
}

void FlightStream::refuse(std::uint64_t line, std::string reason) {
  // The first fault stands; a later one does not replace its reason or line.
  if (refused_) return;
  refused_ = true;
  result_.reason = std::move(reason);
  result_.errorLine = line;
  result_.error = name_;
  if (line > 0) {
    result_.error += ':';
    appendUnsigned(result_.error, line);
  }
  result_.error += ": " + result_.reason;
}

void FlightStream::refuseLong() {
  // The parser has not been given this line, so its number is one more than the lines counted. An
  // overlong first line means that this is no flight file at all.
  const std::uint64_t line = parser_.lines() + 1;
  if (line == 1) return refuse(1, notFlightFileReason());
  refuse(line, longLineReason());
}

void FlightStream::end() {
  if (result_.bytesRead == 0) {
    refuse(0, "an empty file: no flight recorded in it");
    return;
  }
  if (!carry_.empty()) {
    const std::uint64_t line = parser_.lines() + 1;
    if (line == 1) {
      refuse(1, notFlightFileReason());
      return;
    }
    result_.torn = true;
    std::string w = name_ + ":";
    appendUnsigned(w, line);
    w += ": the last line has no line end (the recording was cut short there); read up to line ";
    appendUnsigned(w, line - 1);
    result_.warnings.push_back(std::move(w));
  }
  if (!parser_.finish()) {
    refuse(parser_.lines(), parser_.error());
    return;
  }
  const std::string& program = parser_.flight().header.program;
  if (!options_.programVersion.empty() && program != options_.programVersion) {
    result_.warnings.push_back(name_ + ": recorded by flightsim " + printable(program) +
                               ", this is flightsim " + printable(options_.programVersion) +
                               ": it may fly differently");
  }
}

namespace {

// The checks look at the open descriptor, not at a name, so they hold for the very file that is
// read. After fail() the stream is done, and finish() returns the refusal without reading a byte.
ReadResult readDescriptor(int fd, std::string_view displayName, const ReadOptions& options) {
  FlightStream stream(fd, displayName, options);
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    stream.fail("cannot be read: " + errnoText(errno));
  else if (S_ISDIR(st.st_mode))
    stream.fail("a directory, not a flight file");
  else if (!S_ISREG(st.st_mode))
    stream.fail("not a regular file");
  return stream.finish();
}

}  // namespace

namespace {

ReadResult readAt(int dirFd, const char* name, std::string_view displayName,
                  const ReadOptions& options, Descriptor& fd) {
  // Non-blocking, so that a named pipe is refused instead of waited on.
  fd = openHigh(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!fd) {
    // An empty stream serves only to word the refusal like the others; fail() keeps it from being
    // reported as an empty file.
    FlightStream stream(std::string_view(), displayName, options);
    stream.fail("cannot be opened: " + errnoText(errno));
    return stream.finish();
  }
  return readDescriptor(fd.get(), displayName, options);
}

}  // namespace

ReadResult readFlightFileAt(int dirFd, const char* name, std::string_view displayName,
                            const ReadOptions& options) {
  Descriptor fd;
  return readAt(dirFd, name, displayName, options, fd);
}

ReadResult readFlightFile(const std::filesystem::path& path, const ReadOptions& options) {
  // Closed on return; a caller that wants to stream the file afterwards passes its own Descriptor
  // to the overload below.
  Descriptor fd;
  return readFlightFile(path, options, fd);
}

ReadResult readFlightFile(const std::filesystem::path& path, const ReadOptions& options,
                          Descriptor& file) {
  const std::string name = shown(path);
  // AT_FDCWD makes a relative path count from the working directory.
  return readAt(AT_FDCWD, path.c_str(), name, options, file);
}

ReadResult readFlightText(std::string_view text, std::string_view displayName,
                          const ReadOptions& options) {
  FlightStream stream(text, displayName, options);
  return stream.finish();
}

}  // namespace flightsim
