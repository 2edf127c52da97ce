// Writing flight files: where they go, never over another file, each line
// whole and at once, and every failure turned into one message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <random>
#include <thread>

#include "console/LineInput.h"
#include "recorder/FlightDirectory.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "recorder/FlightWriter.h"
#include "state/ExitStatus.h"

namespace flightsim {
namespace {

using testing::inChild;
using testing::readFile;
using testing::sampleHeader;
using testing::tell;
using testing::TempDir;
using testing::writeFile;

// The sample flight's events, given to a writer.
void flySample(FlightWriter& w) {
  w.key(12, "L");
  w.key(13, "");
  w.key(14, "B");
  w.key(20, "F");
  w.key(340, "V");
  w.answer(340, AnswerKind::frequency, "112.8");
  w.key(352, "r");
  w.answer(352, AnswerKind::radial, std::nullopt);
  w.takeover(500);
  w.key(500, " ");
  w.capture(900, 112.8f);
  w.touchdown(1234, -1234.5f, -3.5f);
  w.end(1234, Ending::outcome(0), 30331.2f);
}

mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(FlightWriter, FlightsDirectoryFromTheEnvironment) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* dir;
  };
  const Case cases[] = {
      {"/x/state", "/home/p", "/x/state/flightsim/flights"},
      {nullptr, "/home/p", "/home/p/.local/state/flightsim/flights"},
      {"", "/home/p", "/home/p/.local/state/flightsim/flights"},
      {"relative/state", "/home/p", "/home/p/.local/state/flightsim/flights"},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(flightsDirectory(c.xdg, c.home, error).string(), c.dir);
    EXPECT_EQ(error.empty(), c.dir[0] != '\0') << error;
  }
}

TEST(FlightWriter, RecordsIntoANewPrivateDirectory) {
  TempDir tmp;
  ::chmod(tmp.path().c_str(), 0755);
  std::string error;
  const auto dir = flightsDirectory((tmp / "state").c_str(), "/nonexistent", error);
  FlightWriter w = FlightWriter::inDirectory(dir, sampleHeader());
  ASSERT_TRUE(w.recording()) << w.failure();
  flySample(w);
  EXPECT_FALSE(w.recording());  // closed after its end
  EXPECT_TRUE(w.failure().empty()) << w.failure();
  EXPECT_EQ(w.path(), dir / "2026-12-01-160322-seed7.flight");
  EXPECT_EQ(readFile(w.path()), testing::sampleFlight);
  // Every directory made is private; the one that was there is left alone.
  EXPECT_EQ(modeOf(tmp / "state"), 0700u);
  EXPECT_EQ(modeOf(tmp / "state" / "flightsim"), 0700u);
  EXPECT_EQ(modeOf(dir), 0700u);
  EXPECT_EQ(modeOf(tmp.path()), 0755u);
  EXPECT_EQ(modeOf(w.path()), 0600u);
  const ReadResult r = readFlightFile(w.path(), {"1.0.0"});
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.warnings.empty());
}

// What the writer writes is of the current version, the score line in it,
// and reads back as the flight it was given.
TEST(FlightWriter, WritesTheCurrentVersion) {
  TempDir tmp;
  FlightWriter w = FlightWriter::toFile(tmp / "new.flight", sampleHeader());
  ASSERT_TRUE(w.recording()) << w.failure();
  w.key(12, "L");
  w.touchdown(40, -800.f, 3.f);
  w.end(40, Ending::outcome(0), 28790.f, 93);
  EXPECT_TRUE(w.failure().empty()) << w.failure();
  const std::string text = readFile(tmp / "new.flight");
  EXPECT_TRUE(text.starts_with("flightsim-flight 2\n")) << text;
  const ReadResult r = readFlightText(text, "new.flight");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.flight->header, sampleHeader());
  EXPECT_EQ(r.flight->header.format, 2);
  EXPECT_EQ(r.flight->keys, (std::vector<RecordedKey>{{12, 'L'}}));
  EXPECT_EQ(r.flight->touchdown, (TouchdownEvent{40, -800.f, 3.f}));
  EXPECT_EQ(r.flight->score, (ScoreEvent{40, 93}));
  EXPECT_EQ(r.flight->end, (EndEvent{40, Ending::outcome(0)}));
  EXPECT_EQ(flightText(*r.flight), text);
}

TEST(FlightWriter, NeverOverAnotherFlight) {
  TempDir tmp;
  const auto taken = tmp / "2026-12-01-160322-seed7.flight";
  writeFile(taken, "someone else's flight\n");
  // A link of that name, even a dangling one, is not followed either.
  std::filesystem::create_symlink(tmp / "nowhere", tmp / "2026-12-01-160322-seed7-2.flight");
  FlightWriter w = FlightWriter::inDirectory(tmp.path(), sampleHeader());
  ASSERT_TRUE(w.recording()) << w.failure();
  EXPECT_EQ(w.path(), tmp / "2026-12-01-160322-seed7-3.flight");
  w.key(1, "B");
  EXPECT_EQ(readFile(taken), "someone else's flight\n");
  EXPECT_FALSE(std::filesystem::exists(tmp / "nowhere"));
  // The next flight of the same second and seed gets the next name.
  FlightWriter second = FlightWriter::inDirectory(tmp.path(), sampleHeader());
  EXPECT_EQ(second.path(), tmp / "2026-12-01-160322-seed7-4.flight");
}

TEST(FlightWriter, GivenFileThatExistsIsLeftAlone) {
  TempDir tmp;
  const auto file = tmp / "mine.flight";
  writeFile(file, testing::sampleFlight);
  FlightWriter w = FlightWriter::toFile(file, sampleHeader());
  EXPECT_FALSE(w.recording());
  EXPECT_TRUE(w.fileExisted());
  EXPECT_EQ(w.failure(), file.string() + " exists: a flight is never recorded over another file");
  w.key(1, "B");
  w.end(2, Ending::trimAbort(), 0);
  EXPECT_EQ(readFile(file), testing::sampleFlight);

  FlightWriter fresh = FlightWriter::toFile(tmp / "new.flight", sampleHeader());
  ASSERT_TRUE(fresh.recording()) << fresh.failure();
  EXPECT_FALSE(fresh.fileExisted());
  flySample(fresh);
  EXPECT_EQ(readFile(tmp / "new.flight"), testing::sampleFlight);
}

// Runs fn as another user than root where the tests run as root, since
// root writes through any mode bits.
int asUnprivileged(const std::function<int(int)>& fn, std::string* said) {
  return inChild(
      [&](int fd) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 99;
        return fn(fd);
      },
      said);
}

TEST(FlightWriter, DirectoryThatCannotBeMadeOrWritten) {
  TempDir tmp;
  ::chmod(tmp.path().c_str(), 0755);
  const auto locked = tmp / "locked";
  std::filesystem::create_directory(locked);
  ::chmod(locked.c_str(), 0555);
  writeFile(tmp / "file", "");
  struct Case {
    const char* name;
    std::filesystem::path dir;
    const char* says;
  };
  const Case cases[] = {
      {"a file in the way", tmp / "file" / "flights", "cannot make the directory"},
      {"no right to make it", locked / "flights", "cannot make the directory"},
      {"no right to write in it", locked, "cannot make"},
  };
  for (const Case& c : cases) {
    std::string said;
    const int status = asUnprivileged(
        [&](int fd) {
          FlightWriter w = FlightWriter::inDirectory(c.dir, sampleHeader());
          // The game goes on: every event is taken without complaint.
          flySample(w);
          tell(fd, w.failure());
          return w.recording() ? 1 : 0;
        },
        &said);
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_TRUE(said.starts_with("this flight is not recorded: ")) << c.name << ": " << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
  }
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST(FlightWriter, DeviceWithNoSpace) {
  // /dev/full takes the open and refuses every write.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // Only a file that does not exist is ever written, so /dev/full cannot be
  // given as the file: it is refused as existing.
  FlightWriter w = FlightWriter::toFile("/dev/full", sampleHeader());
  EXPECT_FALSE(w.recording());
  EXPECT_TRUE(w.fileExisted());
}

// The disk fills up (a file size limit stands in for the full disk), in the
// header or in the middle of the flight: the writer stops with one message,
// and the file holds the flight up to its last whole line, or is gone when
// nothing of the flight was in it.
TEST(FlightWriter, DiskFull) {
  const std::size_t headerSize = headerLines(sampleHeader()).size();
  struct Case {
    const char* name;
    std::size_t limit;
    const char* says;
    bool fileKept;
    std::vector<RecordedKey> keys;
  };
  const Case cases[] = {
      {"in the header", headerSize - 10, "this flight is not recorded: writing ", false, {}},
      // Two whole key lines (8 bytes each) fit, the third is torn.
      {"mid-flight",
       headerSize + 20,
       "the recording of this flight stopped at pass 3: writing ",
       true,
       {{1, 'F'}, {2, 'F'}}},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    const auto file = tmp / "full.flight";
    std::string said;
    const int status = inChild(
        [&](int fd) {
          ::signal(SIGXFSZ, SIG_IGN);
          const rlimit limit{c.limit, c.limit};
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
          FlightWriter w = FlightWriter::toFile(file, sampleHeader());
          for (std::uint64_t pass = 1; pass <= 10; ++pass) w.key(pass, "F");
          w.end(11, Ending::outcome(1), 30000);
          tell(fd, w.failure());
          return w.recording() ? 1 : 0;
        },
        &said);
    ASSERT_EQ(status, 0) << c.name << ": " << said;
    EXPECT_TRUE(said.starts_with(std::string(c.says) + file.string() + " failed: File too large"))
        << c.name << ": " << said;
    EXPECT_EQ(std::filesystem::exists(file), c.fileKept) << c.name;
    if (!c.fileKept) continue;
    EXPECT_NE(said.find("what was recorded until then is kept"), std::string::npos);
    const ReadResult r = readFlightFile(file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.torn);
    EXPECT_EQ(r.flight->keys, c.keys);
  }
}

// A header that would not read back is refused before any file is made.
TEST(FlightWriter, BadHeaderMakesNoFile) {
  TempDir tmp;
  FlightHeader h = sampleHeader();
  h.program = "1.0 beta";
  FlightWriter w = FlightWriter::inDirectory(tmp / "flights", h);
  EXPECT_FALSE(w.recording());
  EXPECT_NE(w.failure().find("bad program version"), std::string::npos) << w.failure();
  EXPECT_FALSE(std::filesystem::exists(tmp / "flights"));
}

TEST(FlightWriter, DescriptorsAboveTheStandardOnesAndClosedOnExec) {
  TempDir tmp;
  std::string said;
  const int status = inChild(
      [&](int fd) {
        // The pipe back must not be one of the three.
        const int out = ::fcntl(fd, F_DUPFD, 10);
        ::close(0);
        ::close(1);
        ::close(2);
        // Whatever this process was given is not the writer's.
        std::vector<int> before;
        for (int n = 3; n < 64; ++n)
          if (::fcntl(n, F_GETFD) != -1) before.push_back(n);
        FlightWriter w = FlightWriter::inDirectory(tmp / "flights", sampleHeader());
        w.key(1, "B");
        int problems = 0;
        std::string which;
        for (int n = 0; n <= 2; ++n) {
          if (::fcntl(n, F_GETFD) != -1) {  // a standard one taken
            ++problems;
            which += " standard " + std::to_string(n);
          }
        }
        for (int n = 3; n < 64; ++n) {
          if (std::find(before.begin(), before.end(), n) != before.end()) continue;
          const int flags = ::fcntl(n, F_GETFD);
          if (flags != -1 && !(flags & FD_CLOEXEC)) {
            ++problems;
            which += " inherited " + std::to_string(n);
          }
        }
        const ReadResult r = readFlightFile(w.path());
        for (int n = 0; n <= 2; ++n)
          if (::fcntl(n, F_GETFD) != -1) ++problems;
        tell(out, w.failure() + r.error + which);
        return problems + (w.recording() ? 0 : 50) + (r ? 0 : 60);
      },
      &said);
  EXPECT_EQ(status, 0) << said;
}

// What would not read back is never written: a bad key or answer ends the
// recording there, a bad summary line is only left out.
TEST(FlightWriter, LinesThatWouldNotReadBack) {
  TempDir tmp;
  struct Case {
    const char* name;
    std::function<void(FlightWriter&)> events;
    bool stillRecording;
    const char* says;
  };
  const Case cases[] = {
      {"a key of two characters", [](FlightWriter& w) { w.key(2, "LB"); }, false,
       "more than one character"},
      {"a key line break", [](FlightWriter& w) { w.key(2, "\n"); }, false, "not a key the game"},
      {"a pass going back",
       [](FlightWriter& w) {
         w.key(3, "F");
         w.key(2, "S");
       },
       false, "pass 2 after pass 3"},
      {"an answer too wide",
       [](FlightWriter& w) {
         w.key(2, "V");
         w.answer(2, AnswerKind::frequency, "12345678");
       },
       false, "bad frequency answer"},
      {"an answer without its key",
       [](FlightWriter& w) {
         w.key(2, "F");
         w.answer(2, AnswerKind::frequency, "112.8");
       },
       false, "does not follow the V key"},
      {"a radial answer after the V key",
       [](FlightWriter& w) {
         w.key(2, "v");
         w.answer(2, AnswerKind::radial, "12");
       },
       false, "does not follow the R key"},
      {"a key at pass 0", [](FlightWriter& w) { w.key(0, "F"); }, false, "bad pass 0"},
      {"a second capture",
       [](FlightWriter& w) {
         w.capture(2, 112.8f);
         w.capture(3, 115.9f);
       },
       true, "a second capture"},
      {"a touchdown that is not a number",
       [](FlightWriter& w) { w.touchdown(3, std::nanf(""), 0); }, true, "bad touchdown point"},
  };
  int i = 0;
  for (const Case& c : cases) {
    FlightWriter w = FlightWriter::toFile(tmp / testing::flightName("c", i++), sampleHeader());
    w.key(1, "B");
    c.events(w);
    EXPECT_EQ(w.recording(), c.stillRecording) << c.name;
    EXPECT_NE(w.failure().find(c.says), std::string::npos) << c.name << ": " << w.failure();
    w.end(5, Ending::outcome(0), 30000);
    const ReadResult r = readFlightFile(w.path());
    ASSERT_TRUE(r) << c.name << ": " << r.error;
    EXPECT_EQ(r.flight->keyAt(1), "B") << c.name;
    EXPECT_EQ(r.flight->end.has_value(), c.stillRecording) << c.name;
  }
}

// The writer builds each line from its typed event and no longer reads it
// back: every kind of event, with the values at the edges of what its line
// holds, reads back as what was given, under every ending.
TEST(FlightWriter, EveryEventReadsBackAsGiven) {
  // The flight the reader must find, built by hand.
  Flight given;
  given.header = sampleHeader();
  std::uint64_t pass = 0;
  for (int c = 0; c < 256; ++c) {
    if (!validKey(static_cast<char>(c))) continue;
    given.keys.push_back({++pass, static_cast<char>(c)});
  }
  const auto typed = [&](AnswerKind kind, const char* text) {
    const char key = kind == AnswerKind::frequency ? 'v' : 'R';
    given.keys.push_back({++pass, key});
    RecordedAnswer a{pass, kind, text, std::nullopt};
    if (*text != '\0') a.value = parseAnswer(text);
    given.answers.push_back(a);
  };
  for (const char* text : {"112.8", "-.5", "+1234.5", "9999999", "0", ""})
    typed(AnswerKind::frequency, text);
  for (const char* text : {"359", "-9.", ".5", ""}) typed(AnswerKind::radial, text);
  // A take-over with its key in the same pass, and one alone.
  given.takeovers = {pass, pass + 3};
  given.capture = CaptureEvent{pass + 3, 108.1f};
  pass += 5;
  given.keys.push_back({pass, 'F'});
  given.touchdown = TouchdownEvent{pass, -std::numeric_limits<float>::max(),
                                   std::numeric_limits<float>::denorm_min()};
  given.clock = ClockEvent{pass, 30331.2f};
  given.keyCount = given.keys.size();
  given.answerCount = given.answers.size();
  given.firstTakeover = given.takeovers.front();
  given.lastTakeover = given.takeovers.back();
  given.takeoverCount = given.takeovers.size();
  given.lastPass = pass;

  const Ending endings[] = {Ending::outcome(0),        Ending::outcome(10),
                            Ending::takeoffFailure(1), Ending::takeoffFailure(2),
                            Ending::trimAbort(),       Ending::interrupted(exitstatus::quit),
                            Ending::interrupted(1),    Ending::interrupted(255)};
  TempDir tmp;
  int i = 0;
  for (const Ending& ending : endings) {
    SCOPED_TRACE(endingWords(ending));
    Flight expected = given;
    expected.end = EndEvent{pass, ending};
    // A report's flight has its card's score after the clock.
    if (ending.kind == Ending::Kind::outcome) expected.score = ScoreEvent{pass, 87};
    FlightWriter w = FlightWriter::toFile(tmp / testing::flightName("e", i++), given.header);
    // Given to the writer the way the game gives them: in pass order.
    FlightEventsOf events(expected);
    while (const FlightEvent* e = events.next()) {
      switch (e->kind) {
        case EventKind::takeover:
          w.takeover(e->pass);
          break;
        case EventKind::key:
          w.key(e->pass, std::string(1, e->key));
          break;
        case EventKind::answer:
          w.answer(
              e->pass, e->answer.kind,
              e->answer.value ? std::optional<std::string_view>(e->answer.text) : std::nullopt);
          break;
        case EventKind::capture:
          w.capture(e->pass, e->frequency);
          break;
        case EventKind::touchdown:
          w.touchdown(e->pass, e->along, e->cross);
          break;
        case EventKind::clock:
        case EventKind::score:
          break;  // written by end()
        case EventKind::end:
          w.end(e->pass, e->ending, expected.clock->seconds,
                expected.score ? std::optional<int>(expected.score->score) : std::nullopt);
          break;
      }
    }
    EXPECT_TRUE(w.failure().empty()) << w.failure();
    const ReadResult r = readFlightFile(w.path());
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(*r.flight, expected);
    EXPECT_EQ(readFile(w.path()), flightText(expected));
  }

  // A run over before its first pass: its clock and end at pass 0.
  FlightWriter w = FlightWriter::toFile(tmp / "zero.flight", given.header);
  w.end(0, Ending::interrupted(130), 0);
  const ReadResult r = readFlightFile(w.path());
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.flight->end, (EndEvent{0, Ending::interrupted(130)}));
  EXPECT_EQ(r.flight->clock, (ClockEvent{0, 0}));
}

TEST(FlightWriter, AnswerFromItsValue) {
  TempDir tmp;
  FlightWriter w = FlightWriter::toFile(tmp / "v.flight", sampleHeader());
  w.key(3, "V");
  w.answerValue(3, AnswerKind::frequency, 112.8f);
  w.key(4, "R");
  w.answerValue(4, AnswerKind::radial, -0.5f);
  w.key(5, "R");
  w.answerValue(5, AnswerKind::radial, std::nullopt);
  const ReadResult r = readFlightFile(w.path());
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(r.flight->answers.size(), 3u);
  EXPECT_EQ(r.flight->answers[0].text, "112.8");
  EXPECT_EQ(r.flight->answers[1].text, "-.5");
  EXPECT_FALSE(r.flight->answers[2].value);
}

// A flight taken over from a replay begins with the replayed part, copied
// from the flight in memory or streamed from its file alike; what the
// replayed run wrote once it was over is not the new flight's.
//
// The replayed file here is of version 1 with a score line (as the 1.2.0
// development builds wrote them), and its header is given to the writer:
// the new flight is written in the current version all the same.
TEST(FlightWriter, ReplayedPartCopied) {
  const std::string headerRest = "\nprogram 1.0.0\nseed 7\npace 0.5\nstart final 112.8\n";
  const std::string text = "flightsim-flight 1" + headerRest +
                           "takeover 2\nkey 2 F\ncapture 3 112.8\nkey 5 V\nanswer 5 frequency "
                           "115.9\ntakeover 7\nkey 7 S\nkey 9 R\nanswer 9 radial 12\n"
                           "touchdown 9 10 2\nclock 9 29000\nscore 9 87\nend 9 report 10\n";
  const std::string header = "flightsim-flight 2" + headerRest;
  const ReadResult old = readFlightText(text, "old");
  ASSERT_TRUE(old) << old.error;
  struct Case {
    std::uint64_t from;
    std::string copied;
  };
  const Case cases[] = {
      {9,
       "takeover 2\nkey 2 F\ncapture 3 112.8\nkey 5 V\nanswer 5 frequency 115.9\n"
       "takeover 7\nkey 7 S\n"},
      // Flown on past the recorded end.
      {12,
       "takeover 2\nkey 2 F\ncapture 3 112.8\nkey 5 V\nanswer 5 frequency 115.9\n"
       "takeover 7\nkey 7 S\nkey 9 R\nanswer 9 radial 12\n"},
  };
  for (const Case& c : cases) {
    for (const bool streamed : {false, true}) {
      SCOPED_TRACE(std::to_string(c.from) + (streamed ? " streamed" : " in memory"));
      TempDir tmp;
      FlightWriter w = FlightWriter::toFile(tmp / "new.flight", old.flight->header);
      if (streamed) {
        FlightStream events(text, "old", ReadOptions{});
        w.copyReplayed(events, c.from);
      } else {
        w.copyReplayed(*old.flight, c.from);
      }
      w.takeover(c.from);
      w.key(c.from, "M");
      EXPECT_TRUE(w.failure().empty()) << w.failure();
      EXPECT_EQ(readFile(w.path()), header + c.copied + "takeover " + std::to_string(c.from) +
                                        "\nkey " + std::to_string(c.from) + " M\n");
    }
  }
}

// The names in dir that begin with a dot.
std::vector<std::string> hiddenIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
  return names;
}

// A flight written anew beside its file takes the file's place in one step
// once told, and not before: the name holds the old file or the new one,
// whole; one never put in place leaves nothing behind.
TEST(FlightWriter, ReplacingWriterTakesTheFilesPlaceInOneStep) {
  TempDir tmp;
  const auto path = tmp / "f.flight";
  FlightWriter old = FlightWriter::toFile(path, sampleHeader());
  old.key(12, "L");
  old.key(14, "B");
  const std::string was = readFile(path);
  {
    FlightWriter dropped = FlightWriter::replacing(old, sampleHeader());
    ASSERT_TRUE(dropped.recording()) << dropped.failure();
    dropped.key(12, "L");
    EXPECT_EQ(hiddenIn(tmp.path()).size(), 1u);
  }
  EXPECT_EQ(readFile(path), was);
  EXPECT_TRUE(hiddenIn(tmp.path()).empty());

  FlightWriter w = FlightWriter::replacing(old, sampleHeader());
  ASSERT_TRUE(w.recording()) << w.failure();
  EXPECT_NE(w.path(), path);
  w.key(12, "L");
  w.takeover(13);
  w.key(13, "M");
  EXPECT_EQ(readFile(path), was) << "in place before it was told";
  old = FlightWriter();
  w.takePlace();
  EXPECT_TRUE(w.failure().empty()) << w.failure();
  EXPECT_EQ(w.path(), path);
  w.key(20, "N");
  const std::string header = was.substr(0, was.find("key 12"));
  EXPECT_EQ(readFile(path), header + "key 12 L\ntakeover 13\nkey 13 M\nkey 20 N\n");
  EXPECT_TRUE(hiddenIn(tmp.path()).empty());
  // Told again, or off, it does nothing more.
  w.takePlace();
  EXPECT_EQ(w.path(), path);
  // Nothing recorded, nothing replaced.
  const FlightWriter none = FlightWriter::replacing(FlightWriter(), sampleHeader());
  EXPECT_FALSE(none.recording());
  EXPECT_TRUE(none.path().empty());
}

// A replacement with nowhere to go beside its file (the directory locked
// before it is made, or before its rename): the flight flown on is written
// over the old file in place instead of being lost, and the message says
// where it is.
TEST(FlightWriter, ReplacementThatCannotGoBesideIsWrittenInPlace) {
  TempDir tmp;
  ::chmod(tmp.path().c_str(), 0777);
  const auto dir = tmp / "flights";
  const auto path = dir / "f.flight";
  for (const bool lockedBeforeRename : {false, true}) {
    SCOPED_TRACE(lockedBeforeRename ? "locked before the rename" : "locked before it is made");
    std::string said;
    const int status = asUnprivileged(
        [&](int fd) {
          std::filesystem::remove_all(dir);
          std::filesystem::create_directory(dir);
          FlightWriter old = FlightWriter::toFile(path, sampleHeader());
          for (std::uint64_t pass = 12; pass <= 30; ++pass) old.key(pass, "L");
          if (!lockedBeforeRename) ::chmod(dir.c_str(), 0555);
          FlightWriter w = FlightWriter::replacing(old, sampleHeader());
          w.key(12, "L");
          w.takeover(13);
          w.key(13, "M");
          if (lockedBeforeRename) ::chmod(dir.c_str(), 0555);
          old = FlightWriter();
          w.takePlace();
          w.key(20, "N");
          tell(fd, w.failure() + "\n" + w.path().string());
          ::chmod(dir.c_str(), 0755);
          return w.recording() ? 0 : 1;
        },
        &said);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find(path.string() + " holds this flight, written again in its place since "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("(Permission denied)"), std::string::npos) << said;
    EXPECT_TRUE(said.ends_with("\n" + path.string())) << said;
    const std::string text = readFile(path);
    EXPECT_EQ(text.substr(text.find("key 12")), "key 12 L\ntakeover 13\nkey 13 M\nkey 20 N\n");
    const ReadResult r = readFlightFile(path);
    ASSERT_TRUE(r) << r.error;
    EXPECT_FALSE(r.torn);
  }
}

// A replacement that fills the disk (a file size limit stands in for it)
// beside its file and again in place: one message says so, and the file
// holds the beginning of the new flight, read as one cut short, with no
// line of the old mixed in; nothing is left beside it.
TEST(FlightWriter, ReplacementThatFillsTheDiskTwiceKeepsItsBeginning) {
  TempDir tmp;
  const auto path = tmp / "f.flight";
  const std::size_t headerSize = headerLines(sampleHeader()).size();
  std::string said;
  const int status = inChild(
      [&](int fd) {
        ::signal(SIGXFSZ, SIG_IGN);
        FlightWriter old = FlightWriter::toFile(path, sampleHeader());
        for (std::uint64_t pass = 12; pass <= 30; ++pass) old.key(pass, "L");
        // The header and "key 12 L" fit, "takeover 13" is torn.
        const rlimit limit{headerSize + 15, headerSize + 15};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
        FlightWriter w = FlightWriter::replacing(old, sampleHeader());
        w.key(12, "L");
        w.takeover(13);
        w.key(13, "M");
        old = FlightWriter();
        w.takePlace();
        tell(fd, w.failure());
        return w.recording() ? 1 : 0;
      },
      &said);
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(said, "the recording of this flight stopped at " + path.string() +
                      ": writing the file beside it failed (File too large), nor could it be "
                      "written again in place (File too large)");
  const ReadResult r = readFlightFile(path);
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.torn);
  EXPECT_EQ(r.flight->keys, (std::vector<RecordedKey>{{12, 'L'}}));
  EXPECT_TRUE(r.flight->takeovers.empty());
  EXPECT_TRUE(hiddenIn(tmp.path()).empty());
}

// A kill -9 at any moment leaves a file that reads, holding a beginning of
// the flight: every line is written whole, in one write (a line torn by the
// kill is the one being written, and the reader leaves it out).
TEST(FlightWriter, KilledAtAnyMoment) {
  TempDir tmp;
  std::mt19937 rng(3);
  for (int round = 0; round < 6; ++round) {
    const auto file = tmp / testing::flightName("k", round);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      FlightWriter w = FlightWriter::toFile(file, sampleHeader(), WriterOptions{false});
      tell(ready[1], "r");
      for (std::uint64_t pass = 1;; ++pass) {
        w.key(pass, std::string_view(pass % 2 ? "V" : "2"));
        if (pass % 2) w.answer(pass, AnswerKind::frequency, "112.8");
      }
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const ReadResult r = readFlightFile(file);
    ASSERT_TRUE(r) << r.error;
    const Flight& f = *r.flight;
    for (std::size_t i = 0; i < f.keys.size(); ++i) {
      ASSERT_EQ(f.keys[i].pass, i + 1);
      ASSERT_EQ(f.keys[i].key, i % 2 ? '2' : 'V');
    }
  }
}

}  // namespace
}  // namespace flightsim
