#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "posix/Descriptor.h"
#include "recorder/Flight.h"
#include "recorder/FlightEvents.h"
#include "state/Ending.h"

namespace flightsim {

struct WriterOptions {
  // fdatasync after every line, so that even a power cut loses at most the
  // line being written. Off only where durability does not matter (tests of
  // other things, benchmarks).
  bool syncEachLine = true;
};

// Writes one flight file as the flight happens: each line whole, with one
// write, and made durable before the game goes on. It never throws into the
// game and never writes over another file: any failure turns it off for
// good, keeps what was written, and leaves one message for the program to
// print after the game. Events it is given after that are dropped.
class FlightWriter {
 public:
  // Off, with no message (nothing to record).
  FlightWriter();

  // A new file in dir (made with mode 0700 as needed), named by the start
  // time and seed of the header; after a clash the next free name.
  static FlightWriter inDirectory(const std::filesystem::path& dir, const FlightHeader& header,
                                  WriterOptions options = {});
  // The same in the directory dirFd holds open (dir is its name in messages),
  // invalid when it could not be opened (error then says why).
  static FlightWriter inDirectory(const Descriptor& dirFd, const std::filesystem::path& dir,
                                  const std::string& error, const FlightHeader& header,
                                  WriterOptions options = {});

  // A new file at path. A file that exists there is never written to:
  // fileExisted() then tells, and the writer is off.
  static FlightWriter toFile(const std::filesystem::path& path, const FlightHeader& header,
                             WriterOptions options = {});

  // A new file that is to take the place of current's once its first part
  // is written (a flight cut back to an earlier pass and flown on from
  // there), with current's options: made beside it under a hidden name
  // that no flight file and no logbook has, and unsynced until
  // takePlace(). A crash before that leaves current's file as it was. Off
  // (with no message) when current records nothing.
  //
  // Where no file can be made beside it (a directory no longer writable)
  // or written (a full disk), the flight is written again over current's
  // file itself, through a descriptor of it kept open: the flight flown on
  // is recorded all the same, only not in one step, and failure() says so.
  static FlightWriter replacing(const FlightWriter& current, const FlightHeader& header);
  // Makes what was written durable and renames it over the file it
  // replaces in one step; from then on each line is made durable again.
  // Where that fails, as above: written again over the file it replaces.
  void takePlace();

  FlightWriter(FlightWriter&&) noexcept;
  FlightWriter& operator=(FlightWriter&&) noexcept;
  // A replacing writer that never took its place takes its file away.
  ~FlightWriter();

  bool recording() const { return fd_.get() >= 0; }
  // The file written (also after a failure, when it was made).
  const std::filesystem::path& path() const { return path_; }
  // What went wrong, for the program to print after the game; empty when
  // nothing did. (A summary line left out, or a replacement written again
  // in place, sets it without stopping the recording.)
  const std::string& failure() const { return failure_; }
  bool fileExisted() const { return existed_; }

  // The key the game read at pass ("" writes nothing).
  void key(std::uint64_t pass, std::string_view key);
  // The answer typed at the prompt the key of pass opened, as entered;
  // nullopt for a cancel.
  void answer(std::uint64_t pass, AnswerKind kind, std::optional<std::string_view> text);
  // The same from the value the game was given (see answerText).
  void answerValue(std::uint64_t pass, AnswerKind kind, std::optional<float> value);
  void takeover(std::uint64_t pass);
  void capture(std::uint64_t pass, float frequency);
  void touchdown(std::uint64_t pass, float along, float cross);
  // The clock and the end line; the file is closed after them.
  // score: the card's score, when the flight has a card.
  void end(std::uint64_t pass, const Ending& ending, float clockSeconds,
           std::optional<int> score = std::nullopt);

  // The events of a replayed flight before pass `before` (its keys,
  // answers, take-overs and capture), so that the flight taken over from it
  // begins with the replayed part. The flight must have been read with its
  // inputs.
  void copyReplayed(const Flight& flight, std::uint64_t before);
  // The same from the replayed flight's events, read from its start.
  void copyReplayed(FlightEvents& events, std::uint64_t before);

 private:
  bool checkHeader(const FlightHeader& header);
  bool writeHeader(const FlightHeader& header, int dirFd, const char* name);
  // Why e would not read back where it comes, or "".
  std::string refusal(const FlightEvent& e) const;
  // Writes e's line. Without a key or an answer the file could not fly the
  // flight on, so a refused one (essential) ends the recording; a refused
  // summary line is only left out.
  void put(const FlightEvent& e, bool essential = true);
  void refuse(std::string_view shown, const std::string& why, bool essential);
  // 0, or the error that stopped the write or its sync.
  int writeAll(std::string_view bytes);
  // writeAll for a replacing writer, which keeps what it writes until it
  // takes its place.
  int writeBeside(std::string_view bytes);
  // The replacement written over the file it replaces instead (why: what
  // stopped the file beside); false, turned off, when that fails too.
  bool rewriteInPlace(const std::string& why);
  void turnOff(std::string message);
  // A message that something went otherwise than planned although the
  // recording goes on; a failure after it takes its place.
  void note(std::string message);

  // Where a replacing writer writes until it takes the place of its file.
  struct Replacement;

  Descriptor fd_;
  std::filesystem::path path_;
  std::string failure_;
  bool noted_ = false;  // failure_ holds only a note
  bool existed_ = false;
  WriterOptions options_;
  // The events are built typed and checked against the reader's rules
  // before their lines are written, so a file written here always reads
  // back.
  EventOrder order_;
  bool captured_ = false;
  char lastKey_ = 0;
  std::uint64_t lastPass_ = 0;
  std::unique_ptr<Replacement> replacement_;
};

}  // namespace flightsim
