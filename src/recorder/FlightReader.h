#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "posix/Descriptor.h"
#include "recorder/Flight.h"
#include "recorder/FlightEvents.h"
#include "recorder/FlightParser.h"

namespace flightsim {

struct ReadOptions {
  // This program's version: a flight from another one is read with a
  // warning. Empty: no comparison.
  std::string_view programVersion;
  // Keep every key and answer; without, they are only counted (a replay
  // streams them from the file as it flies).
  bool keepInputs = true;
  // Refuse a flight with a pass after this, too long for `tooLongFor` (0:
  // any length).
  std::uint64_t maxPass = 0;
  std::string_view tooLongFor{};
  // Refuse a flight this program cannot fly (nullptr: none refused).
  StartRule startRule = nullptr;
};

// A flight file read, or refused.
struct ReadResult {
  // The flight; empty when the file is refused.
  std::optional<Flight> flight;
  // The header, whenever it was read whole (also from a file refused
  // further down).
  std::optional<FlightHeader> header;

  // Why the file is refused, and the line (0: the file as a whole).
  std::string reason;
  std::uint64_t errorLine = 0;
  // "NAME:LINE: reason" (or "NAME: reason"); empty when the file is read.
  std::string error;

  // Said when the file is read: a torn last line, another program version.
  std::vector<std::string> warnings;
  // The last line had no line end: it was left out.
  bool torn = false;
  // How much of the file was read before it was taken or refused.
  std::uint64_t bytesRead = 0;

  explicit operator bool() const { return flight.has_value(); }
};

// A flight file's events read one by one as they are asked for, each line
// checked as it comes, in a fixed buffer: a flight of any length takes the
// same memory. It stops at the first fault.
class FlightStream final : public FlightEvents {
 public:
  // The open file fd, read from its start with pread, so that several
  // streams may read one descriptor; it must outlive this.
  FlightStream(int fd, std::string_view displayName, const ReadOptions& options);
  // A flight file's whole text, which must outlive this.
  FlightStream(std::string_view text, std::string_view displayName, const ReadOptions& options);
  FlightStream(const FlightStream&) = delete;
  FlightStream& operator=(const FlightStream&) = delete;

  const FlightEvent* next() override;
  // Why the file is refused, "NAME:LINE: reason"; empty while it reads.
  const std::string& error() const override { return result_.error; }
  // Fails the read with a reason about the file as a whole.
  void fail(std::string reason);
  // Reads the rest of the file and tells what it holds.
  ReadResult finish();

 private:
  enum class Got { line, end, refused };
  Got nextLine(std::string_view& line);
  bool refill();
  void refuse(std::uint64_t line, std::string reason);
  void refuseLong();
  void end();

  int fd_ = -1;
  std::string_view text_;
  std::string name_;
  // A copy: it holds only views and a function.
  ReadOptions options_;
  FlightParser parser_;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t size_ = 0;
  off_t offset_ = 0;
  bool eof_ = false;
  std::string carry_;
  bool carried_ = false;
  bool done_ = false;
  bool refused_ = false;
  ReadResult result_;
};

// Reads a flight file as a stream: a fixed buffer, lines of at most
// maxLineLength characters, and a stop at the first fault, so that noise of
// any size is refused after its first few bytes. Nothing is written.
ReadResult readFlightFile(const std::filesystem::path& path, const ReadOptions& options = {});
// The same, keeping the file open in `file` (invalid when it could not be
// opened): a FlightStream on it then reads the very file checked.
ReadResult readFlightFile(const std::filesystem::path& path, const ReadOptions& options,
                          Descriptor& file);

// The same for the file `name` of the directory dirFd, shown as displayName.
ReadResult readFlightFileAt(int dirFd, const char* name, std::string_view displayName,
                            const ReadOptions& options = {});

// The same for a flight file's whole text.
ReadResult readFlightText(std::string_view text, std::string_view displayName,
                          const ReadOptions& options = {});

}  // namespace flightsim
