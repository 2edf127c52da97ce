// Flight files from disk: the damaged ones refused with their name, line and
// fault, the torn one read up to its last whole line, and nothing touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"

namespace flightsim {
namespace {

using testing::sampleFlight;
using testing::TempDir;
using testing::writeFile;

constexpr const char* head = testing::undatedSampleHeader;

// 100 MB of noise: random bytes at the start (a line end among them, now
// and then), then holes that read as zeros.
void makeNoise(const std::filesystem::path& p, const std::string& prefix) {
  // The prefix lets the same noise come either at the very start of the file or after a good
  // header. The seed is fixed, so the bytes are the same on each run.
  std::string noise = prefix;
  std::mt19937 rng(5);
  for (int i = 0; i < 65536; ++i) noise += static_cast<char>(rng());
  writeFile(p, noise);
  // Growing the file this way sets its size without writing 100 MB; the part added reads as zeros.
  ASSERT_EQ(::truncate(p.c_str(), 100LL * 1024 * 1024), 0);
}

struct DamagedCase {
  const char* name;
  // Gets the path and puts there whatever the case needs: a file, a directory, a pipe or nothing
  // at all.
  std::function<void(const std::filesystem::path&)> make;
  bool read;           // taken (possibly with a warning) rather than refused
  // Zero when the fault belongs to the file as a whole, in which case the message has no line
  // number.
  std::uint64_t line;  // the line named in the message
  const char* says;    // part of the message
};

TEST(FlightReader, DamagedFiles) {
  TempDir dir;
  // Gives back a function that holds its own copy of the text, so the table can build its strings
  // from temporaries.
  const auto text = [](std::string t) {
    return [t](const std::filesystem::path& p) { writeFile(p, t); };
  };
  // A torn line is forgiven after a complete header but not as the first line. Opening a named
  // pipe normally waits for a writer, and here there is none, so that case would hang if the
  // reader waited. Noise after a good header expects an empty text, which matches any message,
  // because the exact fault depends on the random bytes.
  const DamagedCase cases[] = {
      {"first line wrong", text("flightsim-flite 1\n"), false, 1, "not a flight file"},
      {"someone else's text", text("Dear diary,\nflightsim-flight 1\n"), false, 1,
       "not a flight file"},
      {"a later format version", text("flightsim-flight 3\nanything\n"), false, 1,
       "format version 3, which this program cannot read (it reads versions 1 and 2)"},
      {"unknown event", text(std::string(head) + "key 3 L\nwind 4 270\n"), false, 7,
       "unknown event \"wind\""},
      {"pass going backwards", text(std::string(head) + "key 30 L\nkey 12 B\n"), false, 7,
       "pass 12 after pass 30"},
      {"a key of two characters", text(std::string(head) + "key 3 LB\n"), false, 6,
       "key \"LB\" is more than one character"},
      {"a key the game never reads", text(std::string(head) + "key 3 \x1b\n"), false, 6,
       "key \"\\x1b\" is not a key the game can read"},
      {"a bad answer value", text(std::string(head) + "key 3 V\nanswer 3 frequency 1e5\n"), false,
       7, "bad frequency answer \"1e5\""},
      {"an answer too wide for its prompt",
       text(std::string(head) + "key 3 R\nanswer 3 radial 1234\n"), false, 7,
       "at most 3 characters"},
      {"an answer after no V or R", text(std::string(head) + "key 3 F\nanswer 3 radial 12\n"),
       false, 7, "does not follow the R key"},
      {"a line longer than any flight line",
       text(std::string(head) + "key 3 " + std::string(300, 'x') + "\n"), false, 6,
       "longer than 256"},
      {"a torn last line", text(std::string(head) + "key 3 L\nkey 4"), true, 7,
       "the last line has no line end"},
      {"a torn first line", text("flightsim-fli"), false, 1, "not a flight file"},
      {"an empty file", text(""), false, 0, "an empty file"},
      {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       false, 0, "a directory, not a flight file"},
      {"a named pipe", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); }, false, 0,
       "not a regular file"},
      {"a missing file", [](const std::filesystem::path&) {}, false, 0,
       "cannot be opened: No such file or directory"},
      {"100 MB of noise", [](const std::filesystem::path& p) { makeNoise(p, ""); }, false, 1,
       "not a flight file"},
      {"100 MB of noise after a good header",
       [](const std::filesystem::path& p) { makeNoise(p, head); }, false, 6, ""},
      {"100 MB of zeros",
       [](const std::filesystem::path& p) {
         // The file has to exist first, since truncate changes the size of a file but does not
         // create one.
         writeFile(p, "");
         ASSERT_EQ(::truncate(p.c_str(), 100LL * 1024 * 1024), 0);
       },
       false, 1, "not a flight file"},
  };
  int i = 0;
  for (const DamagedCase& c : cases) {
    const auto path = dir / testing::flightName("case", i++);
    c.make(path);
    // Taken after the case has made its file and before the reader runs. It covers the whole
    // directory, so a stray new file would be noticed as well as a changed one.
    const auto before = testing::snapshot(dir.path());
    const ReadResult r = readFlightFile(path, {"1.0.0"});
    EXPECT_EQ(testing::snapshot(dir.path()), before) << c.name << ": something was touched";
    EXPECT_EQ(static_cast<bool>(r), c.read) << c.name << ": " << r.error;
    // Noise is refused from its first bytes, never read through.
    EXPECT_LE(r.bytesRead, 65536u + 512u) << c.name;
    // A file that was read carries its message as a warning. If that warning is missing, the error
    // text is used instead, so the checks below fail normally and do not index an empty list.
    const std::string& message = c.read ? (r.warnings.empty() ? r.error : r.warnings[0]) : r.error;
    std::string where = path.string();
    if (c.line > 0) {
      where += ':';
      where += std::to_string(c.line);
    }
    EXPECT_TRUE(message.starts_with(where + ": ")) << c.name << ": " << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
  }
}

TEST(FlightReader, TornLineLeftOut) {
  TempDir dir;
  const auto path = dir / "torn.flight";
  // Cut in the middle of "key 345 V": the 34 must not be taken for a pass.
  writeFile(path, std::string(head) + "key 3 L\nkey 34");
  const ReadResult r = readFlightFile(path);
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.torn);
  EXPECT_EQ(r.flight->keys, (std::vector<RecordedKey>{{3, 'L'}}));
  EXPECT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("read up to line 6"), std::string::npos) << r.warnings[0];
}

TEST(FlightReader, AnotherProgramVersionWarns) {
  TempDir dir;
  const auto path = dir / "old.flight";
  writeFile(path, sampleFlight);
  const ReadResult same = readFlightFile(path, {"1.0.0"});
  ASSERT_TRUE(same);
  EXPECT_TRUE(same.warnings.empty());
  // The version given in the options is compared with the one in the header. A difference adds a
  // warning but does not refuse the file.
  const ReadResult other = readFlightFile(path, {"1.1.0"});
  ASSERT_TRUE(other) << other.error;
  ASSERT_EQ(other.warnings.size(), 1u);
  EXPECT_EQ(other.warnings[0], path.string() +
                                   ": recorded by flightsim 1.0.0, this is flightsim 1.1.0: it "
                                   "may fly differently");
}

// The whole header is kept from a file refused further down, so a listing
// can still date it.
TEST(FlightReader, HeaderOfARefusedFile) {
  const ReadResult r =
      readFlightText(std::string(head) + "date 2026-12-01T16:03:22+01:00\nbogus\n", "x");
  EXPECT_FALSE(r);
  ASSERT_TRUE(r.header);
  EXPECT_EQ(r.header->seed, 7u);
  EXPECT_TRUE(r.header->date);
  EXPECT_EQ(r.error, "x:7: unknown event \"bogus\"");
}

// Names and contents that would be terminal controls are never printed as
// they are.
TEST(FlightReader, MessagesCarryNoControls) {
  TempDir dir;
  // Control characters are put in both places a message quotes from: the file's name and the word
  // that starts its sixth line.
  const auto path = dir / "evil\x1b]0;pwned\x07.flight";
  writeFile(path, std::string(head) + "\x1b[2J 1\n");
  const ReadResult r = readFlightFile(path);
  ASSERT_FALSE(r);
  // Where char is signed, a byte above 0x7f is negative and fails the first comparison; where it
  // is unsigned, it fails the second.
  for (char c : r.error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << r.error;
  EXPECT_NE(r.error.find("evil\\x1b]0;pwned\\x07.flight:6: unknown event \"\\x1b[2J\""),
            std::string::npos)
      << r.error;
}

TEST(FlightReader, LinesAcrossReadBoundaries) {
  // A long flight read in chunks gives the same flight as its text.
  std::string text = head;
  // The keys take turns: pass 1 gives S, pass 2 gives 2 and pass 3 gives F. The key lines come to
  // 348,894 bytes, and their length grows with the pass number, so the ends of the reads fall at
  // different places within a line.
  for (int pass = 1; pass <= 30000; ++pass)
    text += keyLine(static_cast<std::uint64_t>(pass), "FS2"[pass % 3]);
  TempDir dir;
  const auto path = dir / "long.flight";
  writeFile(path, text);
  const ReadResult fromFile = readFlightFile(path);
  const ReadResult fromText = readFlightText(text, "t");
  ASSERT_TRUE(fromFile) << fromFile.error;
  ASSERT_TRUE(fromText);
  EXPECT_EQ(*fromFile.flight, *fromText.flight);
  EXPECT_EQ(fromFile.flight->keys.size(), 30000u);
  // The count must match the file exactly, so no byte was skipped or counted twice where two reads
  // meet.
  EXPECT_EQ(fromFile.bytesRead, text.size());
}

// With keepInputs off the lists stay empty, but the keys and answers are still counted and the end
// is still recorded, so a caller can sum up a flight without holding its inputs in memory.
TEST(FlightReader, WithoutInputsOnlyCounts) {
  ReadOptions o;
  o.keepInputs = false;
  const ReadResult r = readFlightText(sampleFlight, "t", o);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r.flight->keys.empty());
  EXPECT_TRUE(r.flight->answers.empty());
  EXPECT_EQ(r.flight->keyCount, 6u);
  EXPECT_EQ(r.flight->answerCount, 2u);
  EXPECT_TRUE(r.flight->end);
}

}  // namespace
}  // namespace flightsim
