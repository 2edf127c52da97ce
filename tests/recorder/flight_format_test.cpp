// The lines of a flight file: each event written and read back, the numbers
// in them, and the rules of order.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "console/LineInput.h"
#include "recorder/Flight.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightParser.h"
#include "recorder/FlightReader.h"

namespace flightsim {
namespace {

using testing::sampleFlight;

// Reports a refusal with the reader's own message and then hands back an empty flight. The caller
// goes on to its own checks instead of dereferencing an optional that holds nothing.
Flight readOk(const std::string& text) {
  const ReadResult r = readFlightText(text, "t.flight");
  EXPECT_TRUE(r.flight) << r.error;
  return r.flight ? *r.flight : Flight{};
}

// Sets the program version and the seed and leaves the other fields at their defaults. The order
// cases append their events straight after this text, so these defaults have to read back as a
// valid header.
std::string header() {
  FlightHeader h;
  h.program = "1.0.0";
  h.seed = 7;
  return headerLines(h);
}

// Reads the shared sample and checks each kind of field against literal values, so a change to the
// sample text has to be matched here and in the lookup test below.
TEST(FlightFormat, SampleFlightReadsWhole) {
  const Flight f = readOk(sampleFlight);
  EXPECT_EQ(f.header.program, "1.0.0");
  EXPECT_EQ(f.header.seed, 7u);
  EXPECT_EQ(f.header.pace, 0.5);
  EXPECT_EQ(f.header.start, StartPoint::briefing);
  ASSERT_TRUE(f.header.date);
  EXPECT_EQ(formatStartTime(*f.header.date), "2026-12-01T16:03:22+01:00");
  // Case is kept: the key in pass 352 is a small r, not R. The last key is the blank itself, so
  // the reader must not trim the end of a key line.
  EXPECT_EQ(f.keys, (std::vector<RecordedKey>{
                        {12, 'L'}, {14, 'B'}, {20, 'F'}, {340, 'V'}, {352, 'r'}, {500, ' '}}));
  EXPECT_EQ(f.keyCount, 6u);
  ASSERT_EQ(f.answers.size(), 2u);
  // An answer keeps both the typed text and the number read from it. Comparing with 112.8f exactly
  // is right here, because both sides are the float nearest to 112.8.
  EXPECT_EQ(f.answers[0].text, "112.8");
  EXPECT_EQ(f.answers[0].value, 112.8f);
  EXPECT_EQ(f.answers[1].kind, AnswerKind::radial);
  // A prompt may be left without an answer. Such an entry still counts among the answers and keeps
  // its kind, but holds no value.
  EXPECT_FALSE(f.answers[1].value);
  EXPECT_EQ(f.takeovers, std::vector<std::uint64_t>{500});
  EXPECT_EQ(f.capture, (CaptureEvent{900, 112.8f}));
  EXPECT_EQ(f.touchdown, (TouchdownEvent{1234, -1234.5f, -3.5f}));
  EXPECT_EQ(f.clock, (ClockEvent{1234, 30331.2f}));
  EXPECT_EQ(f.end, (EndEvent{1234, Ending::outcome(0)}));
  // The last pass comes from the closing lines at 1234, well after the last key at 500.
  EXPECT_EQ(f.lastPass, 1234u);
}

// Looks inputs up by pass number. Passes before the first key, between two keys and just after the
// last one must give nothing, not the nearest neighbour.
TEST(FlightFormat, LookupByPass) {
  const Flight f = readOk(sampleFlight);
  EXPECT_EQ(f.keyAt(12), "L");
  EXPECT_EQ(f.keyAt(13), "");
  EXPECT_EQ(f.keyAt(1), "");
  // A recorded blank and no key at all must stay apart: pass 500 gives one blank, pass 501 an
  // empty text.
  EXPECT_EQ(f.keyAt(500), " ");
  EXPECT_EQ(f.keyAt(501), "");
  ASSERT_NE(f.answerAt(340), nullptr);
  EXPECT_EQ(f.answerAt(340)->value, 112.8f);
  // The pointer says whether a prompt was answered in that pass, the optional value whether a
  // number was given. Pass 352 has an entry without a value, while passes 341 and 12 have no entry
  // at all.
  ASSERT_NE(f.answerAt(352), nullptr);
  EXPECT_FALSE(f.answerAt(352)->value);
  EXPECT_EQ(f.answerAt(341), nullptr);
  EXPECT_EQ(f.answerAt(12), nullptr);
  EXPECT_EQ(f.takeover(), 500u);
}

// Every event, written by the line functions, reads back as itself; and a
// flight's text written again is the text it was read from.
TEST(FlightFormat, EveryEventRoundTrips) {
  const Flight f = readOk(sampleFlight);
  EXPECT_EQ(flightText(f), sampleFlight);

  FlightHeader h;
  h.program = "2.3.4-rc1";
  // The largest 64-bit seed would not survive a detour through a signed number or a double.
  h.seed = std::numeric_limits<std::uint64_t>::max();
  h.pace = 0.1;
  h.start = StartPoint::final;
  h.approach = 115.9f;
  // A negative offset with a half hour, -570 minutes, checks that the sign covers both the hours
  // and the minutes when the zone is written and read.
  h.date = StartTime{1999, 12, 31, 23, 59, 58, -(9 * 60 + 30)};
  std::string text = headerLines(h);
  // The lines below have to be appended in the order the reader accepts: within a pass the
  // take-over, the key, its answer, then the capture; after the last pass the touchdown, the clock
  // and the end.
  text += takeoverLine(1);
  text += keyLine(1, '~');
  text += keyLine(2, 'v');
  // Seven characters, the widest text a frequency answer may have. It follows a small v, which
  // opens the frequency prompt just as V does.
  text += answerLine(2, AnswerKind::frequency, "-.00001");
  text += keyLine(3, 'R');
  // The plus sign is allowed in an answer although parseFloat refuses it, so this text has to go
  // through the answer's own parsing to give 12.
  text += answerLine(3, AnswerKind::radial, "+12");
  text += captureLine(3, 109.15f);
  text += keyLine(4, 'V');
  // Without a value the line still has to be written, so that the prompt of pass 4 reads back as a
  // third answer that holds no number.
  text += answerLine(4, AnswerKind::frequency, std::nullopt);
  text += touchdownLine(9, 0.f, -0.f);
  text += clockLine(9, 1e30f);
  text += endLine(9, Ending::interrupted(143));
  const Flight g = readOk(text);
  EXPECT_EQ(g.header, h);
  EXPECT_EQ(g.takeovers, std::vector<std::uint64_t>{1});
  EXPECT_EQ(g.keys, (std::vector<RecordedKey>{{1, '~'}, {2, 'v'}, {3, 'R'}, {4, 'V'}}));
  ASSERT_EQ(g.answers.size(), 3u);
  EXPECT_EQ(g.answers[0].text, "-.00001");
  EXPECT_EQ(g.answers[0].value, -0.00001f);
  EXPECT_EQ(g.answers[1].value, 12.f);
  EXPECT_FALSE(g.answers[2].value);
  EXPECT_EQ(g.capture, (CaptureEvent{3, 109.15f}));
  ASSERT_TRUE(g.touchdown);
  // Zero and negative zero compare equal, so an ordinary comparison would not notice a lost sign.
  // The sign bit is looked at directly.
  EXPECT_TRUE(std::signbit(g.touchdown->cross));
  EXPECT_EQ(g.clock, (ClockEvent{9, 1e30f}));
  EXPECT_EQ(g.end, (EndEvent{9, Ending::interrupted(143)}));
  // Comparing the text as well catches what equal values could hide, such as a number written in
  // another form or two lines that changed places.
  EXPECT_EQ(flightText(g), text);
}

// The first line's version: 1 (flightsim 1.0 and 1.1, no score line; but
// the 1.2.0 development builds wrote one) and 2 (the score line) read alike
// and write back as they were; any other version is refused at once with
// the versions this program reads, and a first line without a plain
// version is no flight file.
TEST(FlightFormat, FormatVersions) {
  // The lines shared by the two bodies below, from the header's second line to the clock. The
  // first line is left to the cases, and the score and end lines are added separately because the
  // score has to stand between the clock and the end.
  const std::string rest =
      "program 1.2.0\nseed 7\npace 0.5\nstart briefing\nkey 3 F\n"
      "touchdown 9 10 2\nclock 9 29000\n";
  const std::string withScore = rest + "score 9 87\nend 9 report 0\n";
  const std::string withoutScore = rest + "end 9 report 0\n";
  const std::string refusal = "which this program cannot read (it reads versions 1 and 2)";
  const std::string notFlight = "not a flight file (its first line is not \"flightsim-flight 2\")";
  struct Case {
    const char* name;
    std::string first;
    // A reference, not a copy: the loop compares its address with that of withScore to know
    // whether a score is expected.
    const std::string& rest;
    int format;          // 0: refused at line 1
    std::string reason;  // of the refusal
  };
  // A plain number that fits 64 bits is named in the refusal as an unknown version; other first
  // lines are called no flight file. 18446744073709551618 is 2^64 + 2, which would wrap round to
  // the valid version 2 if overflow went unnoticed. The trailing blank is refused because the
  // first line has to match exactly.
  const Case cases[] = {
      {"1 without a score, as 1.1 wrote it", "flightsim-flight 1", withoutScore, 1, ""},
      {"1 with a score, as the 1.2.0 development builds wrote it", "flightsim-flight 1", withScore,
       1, ""},
      {"2 with a score", "flightsim-flight 2", withScore, 2, ""},
      {"2 without a score", "flightsim-flight 2", withoutScore, 2, ""},
      {"3", "flightsim-flight 3", withScore, 0, "flight file format version 3, " + refusal},
      {"0", "flightsim-flight 0", withoutScore, 0, "flight file format version 0, " + refusal},
      // Not 1 once cut to an int.
      {"a version past any int", "flightsim-flight 4294967297", withoutScore, 0,
       "flight file format version 4294967297, " + refusal},
      {"a version in words", "flightsim-flight two", withScore, 0, notFlight},
      {"a version with a fraction", "flightsim-flight 2.0", withScore, 0, notFlight},
      {"a negative version", "flightsim-flight -2", withScore, 0, notFlight},
      {"a version past any number", "flightsim-flight 18446744073709551618", withScore, 0,
       notFlight},
      {"no version", "flightsim-flight", withScore, 0, notFlight},
      {"a blank after the version", "flightsim-flight 2 ", withScore, 0, notFlight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.first + "\n" + c.rest;
    const ReadResult r = readFlightText(text, "t.flight");
    if (c.format == 0) {
      EXPECT_FALSE(r.flight);
      EXPECT_EQ(r.error, "t.flight:1: " + c.reason);
      continue;
    }
    ASSERT_TRUE(r.flight) << r.error;
    EXPECT_EQ(r.flight->header.format, c.format);
    // Both sides are truth values: a score must be present exactly when the case used the text
    // with the score line, whichever version its first line names.
    EXPECT_EQ(r.flight->score.has_value(), &c.rest == &withScore);
    EXPECT_EQ(r.flight->end, (EndEvent{9, Ending::outcome(0)}));
    // The writer must use the version that was read and not raise it. A version 1 flight with a
    // score therefore keeps both its first line and its score line.
    EXPECT_EQ(flightText(*r.flight), text);
  }
}

TEST(FlightFormat, EndingWords) {
  struct Case {
    Ending ending;
    const char* words;
  };
  // Each pair is checked in both directions. The number 3 has a word of its own: interrupted(3) is
  // written as quit, and quit reads back as interrupted(3).
  const Case cases[] = {
      {Ending::outcome(0), "report 0"},
      {Ending::outcome(10), "report 10"},
      {Ending::takeoffFailure(1), "takeoff 1"},
      {Ending::takeoffFailure(2), "takeoff 2"},
      {Ending::trimAbort(), "abort"},
      {Ending::interrupted(130), "interrupted 130"},
      {Ending::interrupted(1), "interrupted 1"},
      {Ending::interrupted(3), "quit"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(endingWords(c.ending), c.words);
    EXPECT_EQ(parseEndingWords(c.words), c.ending) << c.words;
  }
  // These sit just outside the accepted forms: a report goes from 0 to 10, a takeoff failure is 1
  // or 2, and an interruption may be neither 0 nor 256. The words abort and quit take nothing
  // after them, not even a blank, and two blanks do not count as one.
  for (const char* bad :
       {"report 11", "report -1", "takeoff 0", "takeoff 3", "abort 1", "interrupted 0",
        "interrupted 256", "report", "landed 0", "report  0", "report 0 ", "", "quit 3", "quit "})
    EXPECT_FALSE(parseEndingWords(bad)) << bad;
}

// Floats read back bit for bit, whatever the locale says about numbers.
TEST(FlightFormat, FloatsReadBackExactlyInAnyLocale) {
  // The returned pointer belongs to the C library, and a later setlocale call may overwrite what
  // it points to. The name is therefore copied into a string before the locale is changed.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous ? previous : "C";
  // A locale with a decimal comma, where the machine has one.
  const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
  // The values sit at the edges of float: both zeros, the smallest normal and denormal numbers,
  // the largest of either sign. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is
  // already rounded to 16777216 before it is written.
  const float values[] = {0.f,
                          -0.f,
                          112.8f,
                          -1234.5f,
                          30331.2f,
                          1.19921875f,
                          0.1f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(),
                          16777217.f,
                          3.4e-20f};
  for (float v : values) {
    std::string text;
    appendFloat(text, v);
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    const auto back = parseFloat(text);
    ASSERT_TRUE(back) << text;
    // The bits are compared because == would accept 0 for -0. Copying them with memcpy avoids
    // reading a float through a pointer to another type.
    std::uint32_t a, b;
    std::memcpy(&a, &v, 4);
    std::memcpy(&b, &*back, 4);
    EXPECT_EQ(a, b) << text;
  }
  // The locale belongs to the whole process, so it has to be put back for the tests that run after
  // this one.
  std::setlocale(LC_ALL, saved.c_str());
  // When neither locale is installed, setlocale fails and leaves the current one in place. The
  // values were still checked, but not against a decimal comma, and the log says so instead of
  // failing the test.
  if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale on this machine; C locale only";
}

TEST(FlightFormat, NumbersRefused) {
  // The whole text has to be a finite number, with no blanks around it and nothing left over. 1e39
  // is well formed but above the largest float, about 3.4e38, and must be refused, not turned into
  // infinity.
  for (const char* bad : {"", "nan", "inf", "-inf", "1e39", "+1", "1,5", " 1", "1 ", "0x10", "1e"})
    EXPECT_FALSE(parseFloat(bad)) << bad;
  // 18446744073709551616 is 2^64, one more than the largest value, which the last check of this
  // test still accepts.
  for (const char* bad : {"", "-1", "+1", "1.0", "18446744073709551616", "1e3", " 1"})
    EXPECT_FALSE(parseUnsigned(bad)) << bad;
  EXPECT_EQ(parseUnsigned("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
}

// An answer known only by its value is written so that it reads back as
// that value and fits the prompt as the typed text did: every answer the
// radial prompt can take, and a large sample of frequency answers.
TEST(FlightFormat, AnswerTextFromItsValue) {
  const std::string alphabet = "+-.0123456789";
  // Texts that are no number or do not fit the prompt are skipped, so the loops below may produce
  // nonsense freely. For the rest, the value is turned into text and parsed again, and both floats
  // must have the same bits. A failed ASSERT leaves this lambda, not the test, so the loops go on.
  const auto check = [](const std::string& typed, AnswerKind kind) {
    const auto v = parseAnswer(typed);
    if (!v || !validAnswerText(kind, typed)) return;
    const std::string text = answerText(*v);
    ASSERT_TRUE(validAnswerText(kind, text)) << typed << " -> " << text;
    const auto back = parseAnswer(text);
    ASSERT_TRUE(back);
    std::uint32_t a, b;
    std::memcpy(&a, &*v, 4);
    std::memcpy(&b, &*back, 4);
    ASSERT_EQ(a, b) << typed << " -> " << text;
  };
  std::string t;
  // Three nested loops give the texts of one, two and three characters: 13 + 169 + 2197 = 2379,
  // which is every text over this alphabet that is short enough for the radial prompt.
  for (char a : alphabet) {
    check(std::string(1, a), AnswerKind::radial);
    for (char b : alphabet) {
      check(std::string{a, b}, AnswerKind::radial);
      for (char c : alphabet) check(std::string{a, b, c}, AnswerKind::radial);
    }
  }
  // A fixed seed gives the same sample on each run, so a failure can be repeated.
  std::mt19937 rng(12);
  for (int i = 0; i < 200000; ++i) {
    // The length is 1 to 7, the width of the frequency prompt. One text in three, on average,
    // starts with a sign, which counts towards that length.
    const int n = 1 + static_cast<int>(rng() % 7);
    std::string typed;
    if (rng() % 3 == 0) typed += rng() % 2 ? '-' : '+';
    // The place of the decimal point, 0 to 8. With length 5, place 3 and no sign, three digits,
    // the point and one digit follow, as in 112.8. A place at or past the length gives no point,
    // and neither does place 0 after a sign, since the text is then already one character long.
    const int point = static_cast<int>(rng() % 9);
    while (static_cast<int>(typed.size()) < n) {
      if (static_cast<int>(typed.size()) == point)
        typed += '.';
      else
        typed += static_cast<char>('0' + rng() % 10);
    }
    check(typed, AnswerKind::frequency);
  }
  EXPECT_EQ(answerText(112.8f), "112.8");
  // The zero before the point is dropped. With it the text would have four characters, one too
  // many for the radial prompt, although -.5 could be typed there.
  EXPECT_EQ(answerText(-0.5f), "-.5");
  EXPECT_EQ(answerText(0.f), "0");
}

TEST(FlightFormat, AnswerTextsTheLineInputTakes) {
  // A sign may stand in front and the point may come first or last, as long as there is a digit.
  // Seven characters fit and eight do not.
  for (const char* ok : {"112.8", "-1", "+1", ".5", "5.", "1234567", "-.00001"})
    EXPECT_TRUE(validAnswerText(AnswerKind::frequency, ok)) << ok;
  for (const char* bad :
       {"", "12345678", "1.2.3", "1e5", "--1", "1-", ".", "-", "nan", " 1", "1,5"})
    EXPECT_FALSE(validAnswerText(AnswerKind::frequency, bad)) << bad;
  // The radial prompt takes the same characters but at most three of them, so -.5 just fits and
  // 3590 does not.
  EXPECT_TRUE(validAnswerText(AnswerKind::radial, "359"));
  EXPECT_TRUE(validAnswerText(AnswerKind::radial, "-.5"));
  EXPECT_FALSE(validAnswerText(AnswerKind::radial, "3590"));
}

TEST(FlightFormat, StartTimes) {
  // The last field is the zone's offset in minutes: 60 is written as +01:00.
  const StartTime t{2026, 12, 1, 16, 3, 22, 60};
  EXPECT_EQ(formatStartTime(t), "2026-12-01T16:03:22+01:00");
  EXPECT_EQ(parseStartTime("2026-12-01T16:03:22+01:00"), t);
  // The same moment in two zones.
  EXPECT_EQ(t.epochSeconds(), parseStartTime("2026-12-01T15:03:22+00:00")->epochSeconds());
  // The offset is taken away from the local time to reach UTC. 05:30 at +05:30 is midnight, and
  // 20:00 on 31 December at -04:00 is midnight of the next day, so all three give 0.
  EXPECT_EQ(parseStartTime("1970-01-01T00:00:00+00:00")->epochSeconds(), 0);
  EXPECT_EQ(parseStartTime("1970-01-01T05:30:00+05:30")->epochSeconds(), 0);
  EXPECT_EQ(parseStartTime("1969-12-31T20:00:00-04:00")->epochSeconds(), 0);
  // The form is fixed: two digits for the month, a T before the time, a numeric offset in place of
  // Z, no sign on the year and nothing after the end. The day must also exist in its month, which
  // 30 February does not.
  for (const char* bad :
       {"2026-02-30T00:00:00+00:00", "2026-12-01T24:00:00+00:00", "2026-12-01 16:03:22+01:00",
        "2026-12-01T16:03:22Z", "2026-1-01T16:03:22+01:00", "2026-12-01T16:03:22+01:00 ",
        "+026-12-01T16:03:22+01:00"})
    EXPECT_FALSE(parseStartTime(bad)) << bad;
  // The local time of a moment is that moment.
  const std::time_t now = 1'800'000'000;
  // The date and hour depend on the zone of the machine running the test, so the moment is
  // compared and not the fields.
  EXPECT_EQ(localStartTime(now).epochSeconds(), now);
}

TEST(FlightFormat, PrintableTextForMessages) {
  // The backslash is escaped too. Otherwise a text that really contains the characters \x1b would
  // look the same as an escaped control character.
  EXPECT_EQ(printable("key"), "key");
  EXPECT_EQ(printable("\x1b[2J"), "\\x1b[2J");
  EXPECT_EQ(printable("a\\b"), "a\\x5cb");
  EXPECT_EQ(printable("\x7f\x80\xff"), "\\x7f\\x80\\xff");
  // The second argument limits how much is shown, and three dots mark the cut.
  EXPECT_EQ(printable("abcdef", 3), "abc...");
  // File names keep their UTF-8, but never a C1 control or a broken byte.
  EXPECT_EQ(printable("vol\xc3\xa9", 40, true), "vol\xc3\xa9");
  // The bytes C2 9B are the UTF-8 form of the control U+009B. The literal is split because a hex
  // escape takes in all the hex digits after it, and the 2 would become part of it.
  EXPECT_EQ(printable("\xc2\x9b"
                      "2J",
                      40, true),
            "\\xc2\\x9b2J");
  EXPECT_EQ(printable("\xc3", 40, true), "\\xc3");
  // These three bytes have the shape of UTF-8 but would encode the surrogate U+D800, which UTF-8
  // does not allow, so each byte is escaped.
  EXPECT_EQ(printable("\xed\xa0\x80", 40, true), "\\xed\\xa0\\x80");
}

// The order of the events, checked line by line.
TEST(FlightFormat, OrderWithinAndAcrossPasses) {
  struct Case {
    const char* name;
    const char* events;
    const char* error;  // "" when the events read
  };
  // Each case is a few event lines put after a good header. Several accepted ones stop without a
  // clock or an end, so a flight cut off early still reads. Pass 0 is refused for a key but
  // allowed for the clock and the end, as in a run interrupted before its first pass.
  const Case cases[] = {
      {"keys and answers in order", "key 1 V\nanswer 1 frequency 1\nkey 2 a\n", ""},
      {"take-over before the key of its pass", "takeover 3\nkey 3 F\n", ""},
      {"take-over after the key of its pass", "key 3 F\ntakeover 3\n",
       "\"takeover\" after \"key\" in pass 3"},
      {"a second key in a pass", "key 3 F\nkey 3 S\n", "a second \"key\" in pass 3"},
      {"passes going backwards", "key 5 F\nkey 4 S\n", "pass 4 after pass 5"},
      {"capture after the answer of its pass", "key 7 R\nanswer 7 radial 90\ncapture 7 112.8\n",
       ""},
      {"capture before the key of its pass", "capture 7 112.8\nkey 7 F\n",
       "\"key\" after \"capture\" in pass 7"},
      {"two captures", "capture 7 112.8\ncapture 9 112.8\n", "a second capture"},
      {"an answer with no key", "answer 4 radial 12\n", "does not follow the R key"},
      {"an answer to the key of another pass", "key 4 R\nanswer 5 radial 12\n",
       "does not follow the R key"},
      {"a frequency answer to R", "key 4 R\nanswer 4 frequency 12\n", "does not follow the V key"},
      {"an answer to another key", "key 4 F\nanswer 4 radial 12\n", "does not follow the R key"},
      {"two answers to one key", "key 4 v\nanswer 4 frequency 1\nanswer 4 frequency 2\n",
       "does not follow"},
      {"pass 0", "key 0 F\n", "bad pass \"0\""},
      {"an end at pass 0", "clock 0 0\nend 0 interrupted 130\n", ""},
      {"a line after the end", "end 4 abort\nkey 5 F\n", "a line after the end"},
      // The touchdown and the clock are written once the run is over.
      {"the run's close in order", "key 4 F\ntouchdown 9 1 2\nclock 9 300\nend 9 report 0\n", ""},
      {"a capture after the clock", "clock 1 300\ncapture 778 4\n",
       "\"capture\" after \"clock\": only the clock, the score and the end"},
      {"a key after the touchdown", "touchdown 4 1 2\nkey 5 F\n",
       "\"key\" after \"touchdown\": only the clock, the score and the end"},
      {"a touchdown after the clock", "clock 4 300\ntouchdown 6 1 2\n", "after \"clock\""},
      // The card's score comes after the clock, before the end.
      {"a score in order", "touchdown 9 1 2\nclock 9 300\nscore 9 87\nend 9 report 0\n", ""},
      {"a score before the clock", "score 9 87\nclock 9 300\n", "\"clock\" after \"score\""},
      {"a key after the score", "score 9 87\nkey 10 F\n", "\"key\" after \"score\""},
      {"two scores", "score 9 87\nscore 9 88\n", "a second score"},
      {"a score above 100", "score 9 101\n", "bad score \"101\" (0 to 100)"},
      {"a score that is no number", "score 9 -1\n", "bad score \"-1\""},
      {"the date among the events", "key 1 F\ndate 2026-12-01T16:03:22+01:00\n",
       "header line \"date\" among the events"},
      {"an empty line", "key 1 F\n\nkey 2 F\n", "an empty line"},
      {"a carriage return", "key 1 F\r\n", "carriage return"},
      {"a key line without a key", "key 1\n", "without its key"},
      {"a key line with a blank but no key", "key 1 \n", "without its key"},
      {"a control character as the key", "key 1 \x07\n", "not a key the game can read"},
      {"a byte above ASCII as the key", "key 1 \xe9\n", "not a key the game can read"},
      {"a bad ending", "end 4 report 11\n", "bad ending \"report 11\""},
      {"a non-finite touchdown", "touchdown 4 nan 0\n", "bad touchdown point"},
      {"a touchdown with one number", "touchdown 4 12\n", "bad touchdown point"},
      {"a take-over with more", "takeover 4 5\n", "takeover takes only a pass"},
  };
  for (const Case& c : cases) {
    const ReadResult r = readFlightText(header() + c.events, "t.flight");
    // An empty text would be found in any message, so the cases that must read need a branch of
    // their own.
    if (c.error[0] == '\0') {
      EXPECT_TRUE(r.flight) << c.name << ": " << r.error;
    } else {
      EXPECT_FALSE(r.flight) << c.name;
      // The reason is searched, not the full error, so the file name and line number play no part
      // in the match.
      EXPECT_NE(r.reason.find(c.error), std::string::npos) << c.name << ": " << r.reason;
    }
  }
}

TEST(FlightFormat, HeaderLinesInTheirOrder) {
  struct Case {
    const char* name;
    const char* text;
    std::uint64_t line;
    const char* error;
  };
  const Case cases[] = {
      {"seed before program", "flightsim-flight 1\nseed 7\n", 2,
       "expected the header line \"program"},
      {"no pace", "flightsim-flight 1\nprogram 1\nseed 7\nstart briefing\n", 4,
       "expected the header line \"pace"},
      {"negative pace", "flightsim-flight 1\nprogram 1\nseed 7\npace -1\n", 4, "bad pace"},
      {"a practice start without its approach",
       "flightsim-flight 1\nprogram 1\nseed 7\npace 0\nstart final\n", 5, "bad start"},
      {"an unknown start", "flightsim-flight 1\nprogram 1\nseed 7\npace 0\nstart cruise 1\n", 5,
       "bad start"},
      {"a demo without its approach", "flightsim-flight 1\nprogram 1\nseed 7\npace 0\nstart demo\n",
       5, "bad start"},
      {"a demo with a bad approach",
       "flightsim-flight 1\nprogram 1\nseed 7\npace 0\nstart demo 1e5x\n", 5,
       "bad approach frequency"},
      {"a bad date", "flightsim-flight 1\nprogram 1\nseed 7\npace 0\nstart briefing\ndate 2026\n",
       6, "bad date"},
      {"a header cut short", "flightsim-flight 1\nprogram 1\nseed 7\n", 3,
       "ends inside its header"},
      {"a blank in the program version", "flightsim-flight 1\nprogram 1 2\n", 2,
       "bad program version"},
  };
  for (const Case& c : cases) {
    const ReadResult r = readFlightText(c.text, "t.flight");
    EXPECT_FALSE(r.flight) << c.name;
    EXPECT_EQ(r.errorLine, c.line) << c.name;
    EXPECT_NE(r.reason.find(c.error), std::string::npos) << c.name << ": " << r.reason;
  }
  // A header alone is a whole flight: there are no events, and the date may be missing.
  const Flight f = readOk("flightsim-flight 1\nprogram 1\nseed 0\npace 0\nstart gate 109.15\n");
  EXPECT_EQ(f.header.start, StartPoint::gate);
  EXPECT_EQ(f.header.approach, 109.15f);
  EXPECT_FALSE(f.header.date);
  // The demo flight names its approach like a practice start, and writes
  // back as it was read.
  const std::string demo = "flightsim-flight 1\nprogram 1\nseed 0\npace 0\nstart demo 112.8\n";
  const Flight d = readOk(demo);
  EXPECT_EQ(d.header.start, StartPoint::demo);
  EXPECT_EQ(d.header.approach, 112.8f);
  // The header was read as version 1 and must be written as version 1, without adding a date line.
  EXPECT_EQ(headerLines(d.header), demo);
}

}  // namespace
}  // namespace flightsim
