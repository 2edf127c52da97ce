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

constexpr std::string_view notFlightFile =
    "not a flight file (its first line is not \"flightsim-flight 1\")";

// Cuts the bytes it is given into lines for the parser, holding at most one
// line's worth of them.
class LineFeeder {
 public:
  LineFeeder(std::string_view name, const ReadOptions& options)
      : name_(name), options_(options), parser_(options.keepInputs) {}

  // False once the file is refused: nothing more needs reading.
  bool feed(std::string_view bytes) {
    if (refused_) return false;
    result_.bytesRead += bytes.size();
    while (!bytes.empty()) {
      const auto newline = bytes.find('\n');
      const std::string_view piece = bytes.substr(0, newline);
      if (carry_.size() + piece.size() > maxLineLength) return refuseLong();
      if (newline == std::string_view::npos) {
        carry_.append(piece);
        return true;
      }
      bytes.remove_prefix(newline + 1);
      bool ok;
      if (carry_.empty()) {
        ok = parser_.line(piece);
      } else {
        carry_.append(piece);
        ok = parser_.line(carry_);
        carry_.clear();
      }
      if (!ok) return refuse(parser_.lines(), parser_.error());
    }
    return true;
  }

  // Fails the read with a reason about the file as a whole.
  void fail(std::string reason) { refuse(0, std::move(reason)); }

  ReadResult finish() {
    if (!refused_) end();
    if (parser_.headerComplete()) result_.header = parser_.flight().header;
    if (!refused_) result_.flight = std::move(parser_.flight());
    return std::move(result_);
  }

 private:
  bool refuse(std::uint64_t line, std::string reason) {
    refused_ = true;
    result_.reason = std::move(reason);
    result_.errorLine = line;
    result_.error = name_;
    if (line > 0) {
      result_.error += ':';
      appendUnsigned(result_.error, line);
    }
    result_.error += ": " + result_.reason;
    return false;
  }

  bool refuseLong() {
    const std::uint64_t line = parser_.lines() + 1;
    if (line == 1) return refuse(1, std::string(notFlightFile));
    return refuse(line, "line longer than 256 characters");
  }

  void end() {
    if (result_.bytesRead == 0) {
      refuse(0, "an empty file: no flight recorded in it");
      return;
    }
    if (!carry_.empty()) {
      const std::uint64_t line = parser_.lines() + 1;
      if (line == 1) {
        refuse(1, std::string(notFlightFile));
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

  std::string name_;
  const ReadOptions& options_;
  FlightParser parser_;
  std::string carry_;
  bool refused_ = false;
  ReadResult result_;
};

ReadResult readDescriptor(int fd, std::string_view displayName, const ReadOptions& options) {
  LineFeeder feeder(displayName, options);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    feeder.fail("cannot be read: " + errnoText(errno));
    return feeder.finish();
  }
  if (S_ISDIR(st.st_mode)) {
    feeder.fail("a directory, not a flight file");
    return feeder.finish();
  }
  if (!S_ISREG(st.st_mode)) {
    feeder.fail("not a regular file");
    return feeder.finish();
  }
  std::array<char, 65536> buf;
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      feeder.fail("cannot be read: " + errnoText(errno));
      break;
    }
    if (n == 0) break;
    if (!feeder.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)))) break;
  }
  return feeder.finish();
}

}  // namespace

ReadResult readFlightFileAt(int dirFd, const char* name, std::string_view displayName,
                            const ReadOptions& options) {
  // Non-blocking, so that a named pipe is refused instead of waited on.
  const Descriptor fd = openHigh(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!fd) {
    LineFeeder feeder(displayName, options);
    feeder.fail("cannot be opened: " + errnoText(errno));
    return feeder.finish();
  }
  return readDescriptor(fd.get(), displayName, options);
}

ReadResult readFlightFile(const std::filesystem::path& path, const ReadOptions& options) {
  const std::string name = shown(path);
  return readFlightFileAt(AT_FDCWD, path.c_str(), name, options);
}

ReadResult readFlightText(std::string_view text, std::string_view displayName,
                          const ReadOptions& options) {
  LineFeeder feeder(displayName, options);
  feeder.feed(text);
  return feeder.finish();
}

}  // namespace flightsim
