// A flight's events one at a time: from a file as it is read, and from a
// flight in memory, both in the order of the file; and the rules that
// refuse a file as soon as its reading comes to the fault.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "posix/Descriptor.h"
#include "recorder/FlightEvents.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"

namespace flightsim {
namespace {

using testing::sampleFlight;
using testing::TempDir;
using testing::writeFile;

constexpr const char* head = testing::undatedSampleHeader;

// The lines of every event the source gives.
std::string lines(FlightEvents& events) {
  std::string out;
  while (const FlightEvent* e = events.next()) out += eventLine(*e);
  return out;
}

// A flight of every kind of event, long enough to cross the reader's
// buffer many times.
std::string longFlight() {
  std::string text = head;
  for (std::uint64_t pass = 1; pass <= 40000; ++pass) {
    if (pass % 997 == 0) text += takeoverLine(pass);
    text += keyLine(pass, "FSVR2"[pass % 5]);
    if (pass % 5 == 2) text += answerLine(pass, AnswerKind::frequency, "112.8");
    if (pass % 5 == 3) text += answerLine(pass, AnswerKind::radial, std::nullopt);
    if (pass == 30000) text += captureLine(pass, 112.8f);
  }
  text += touchdownLine(40000, 120.5f, -3.25f);
  text += clockLine(40000, 30331.2f);
  text += endLine(40000, Ending::outcome(2));
  return text;
}

TEST(FlightStream, FileAndMemoryGiveTheEventsInTheOrderOfTheFile) {
  for (const std::string& text : {std::string(sampleFlight), longFlight()}) {
    const std::string header = text.substr(0, text.find("\nkey ") + 1);
    const std::string events = text.substr(header.size());
    const ReadResult read = readFlightText(text, "t");
    ASSERT_TRUE(read) << read.error;
    FlightEventsOf memory(*read.flight);
    EXPECT_EQ(lines(memory), events);
    EXPECT_EQ(flightText(*read.flight), text);

    TempDir dir;
    writeFile(dir / "f.flight", text);
    const Descriptor fd = openHigh(AT_FDCWD, (dir / "f.flight").c_str(), O_RDONLY);
    ASSERT_TRUE(fd);
    const ReadOptions options;
    // Two streams on one descriptor read independently.
    FlightStream first(fd.get(), "f.flight", options);
    FlightStream second(fd.get(), "f.flight", options);
    ASSERT_NE(first.next(), nullptr);
    EXPECT_EQ(lines(second), events);
    EXPECT_EQ(lines(first), events.substr(events.find('\n') + 1));
    EXPECT_EQ(first.error(), "");
  }
}

TEST(FlightStream, StopsAtTheFirstFaultAndSaysWhere) {
  std::string text = head;
  text += "key 1 F\nkey 2 F\nkey 2 S\nkey 3 F\n";
  FlightStream events(text, "bad.flight", ReadOptions{});
  EXPECT_EQ(lines(events), "key 1 F\nkey 2 F\n");
  EXPECT_EQ(events.error(), "bad.flight:8: a second \"key\" in pass 2 (out of order)");
  EXPECT_EQ(events.next(), nullptr);
}

TEST(FlightStream, AFlightTooLongIsRefusedAsSoonAsItsReadingPassesTheLimit) {
  // 2 million passes, 27 MB: refused in its first buffer, not after it.
  std::string text = head;
  for (std::uint64_t pass = 1; pass <= 2000000; ++pass) text += keyLine(pass, 'F');
  TempDir dir;
  writeFile(dir / "long.flight", text);
  ReadOptions options;
  options.keepInputs = false;
  options.maxPass = 1000;
  options.tooLongFor = "debrief";
  const ReadResult r = readFlightFile(dir / "long.flight", options);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.errorLine, 1006u);
  EXPECT_EQ(r.reason, "a flight of more than 1000 passes, too long to debrief");
  EXPECT_LE(r.bytesRead, 65536u);
  // At the limit itself it reads.
  options.maxPass = 2000000;
  EXPECT_TRUE(readFlightFile(dir / "long.flight", options));
}

TEST(FlightStream, OneRuleForThePaceAndTheStart) {
  struct Case {
    const char* pace;
    const char* start;
    const char* refused;  // "" when read
  };
  const Case cases[] = {
      {"0.5", "briefing", ""},
      {"0", "gate 115.9", ""},
      {"1e-05", "final 112.8", ""},  // written so by the writer, as 0.00001 is
      {"3600", "demo 112.8", ""},
      {"3600.5", "briefing", "t:4: bad pace \"3600.5\" (seconds, 0 to 3600)"},
      {"1e308", "briefing", "t:4: bad pace \"1e308\" (seconds, 0 to 3600)"},
      {"-0.5", "briefing", "t:4: bad pace \"-0.5\" (seconds, 0 to 3600)"},
      {"0.5", "gate 999", "t:5: no approach for 999"},
      {"0.5", "final 999", "t:5: no approach for 999"},
  };
  ReadOptions options;
  options.startRule = [](const FlightHeader& h) -> std::string {
    if (h.start == StartPoint::briefing || h.approach != 999) return {};
    return "no approach for 999";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pace) + " " + c.start);
    const std::string text = std::string("flightsim-flight 1\nprogram 1.0.0\nseed 7\npace ") +
                             c.pace + "\nstart " + c.start + "\nend 0 abort\n";
    const ReadResult r = readFlightText(text, "t", options);
    EXPECT_EQ(r.error, c.refused);
  }
}

}  // namespace
}  // namespace flightsim
