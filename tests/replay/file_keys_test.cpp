// The keys of a flight file given pass by pass: streamed from the file as
// the passes come, the same as from the flight read whole.
#include <gtest/gtest.h>

#include <string>

#include "recorder/FlightReader.h"
#include "replay/FileKeys.h"
#include "terminal/ScreenModel.h"

namespace flightsim {
namespace {

// Each listed pass gets a key picked by its remainder by 5, and the prompts follow the keys: a V
// (remainder 1) has a frequency answer, an R (remainder 3) a radial one with no text.
std::string flightWithEveryInput() {
  std::string text = "flightsim-flight 1\nprogram 1.0.0\nseed 7\npace 0\nstart gate 115.9\n";
  // Passes that leave 2 when divided by 3 are stepped over (40, 42, 43, 45, 46), so the readers
  // also meet passes with no line.
  for (std::uint64_t pass = 40; pass <= 3000; pass += 1 + pass % 3) {
    if (pass % 101 == 0) text += takeoverLine(pass);
    text += keyLine(pass, "FVSR "[pass % 5]);
    if (pass % 5 == 1) text += answerLine(pass, AnswerKind::frequency, "-.5");
    if (pass % 5 == 3) text += answerLine(pass, AnswerKind::radial, std::nullopt);
  }
  return text + "clock 3001 30000\nend 3001 interrupted 130\n";
}

TEST(FileKeys, StreamedFromTheFileAsFromTheFlightReadWhole) {
  const std::string text = flightWithEveryInput();
  const ReadResult whole = readFlightText(text, "t");
  ASSERT_TRUE(whole) << whole.error;
  ReadOptions summaryOnly;
  summaryOnly.keepInputs = false;
  const ReadResult summary = readFlightText(text, "t", summaryOnly);
  ASSERT_TRUE(summary);
  // Without this the streamed side could take its keys from memory and the comparison would prove
  // nothing.
  EXPECT_TRUE(summary.flight->keys.empty());

  FileKeys memory(*whole.flight);
  FlightStream events(text, "t", summaryOnly);
  FileKeys streamed(*summary.flight, events);
  EXPECT_EQ(streamed.lastPass(), 3001u);
  const ScreenModel screen;
  std::uint64_t keys = 0;
  // Both counts guard against two readers that agree only because neither gives anything.
  std::uint64_t answers = 0;
  // The autopilot flies the first passes: the file is first asked at 60.
  for (std::uint64_t pass = 60; pass <= 3002; ++pass) {
    SCOPED_TRACE(pass);
    // One pass beyond the end at 3001 is asked too, where both must still agree.
    EXPECT_EQ(streamed.flies(pass, screen), memory.flies(pass, screen));
    const std::string key = streamed.key(pass);
    EXPECT_EQ(key, memory.key(pass));
    const SourceAnswer a = streamed.answer(pass, "FREQ");
    const SourceAnswer b = memory.answer(pass, "FREQ");
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(streamed.stoppedBy(pass), memory.stoppedBy(pass));
    keys += key.empty() ? 0 : 1;
    answers += a.kind == SourceAnswer::Kind::none ? 0 : 1;
  }
  EXPECT_GT(keys, 1000u);
  EXPECT_GT(answers, 400u);
  // Asked again after the loop went on to 3002, the stop must still be the end line's 130.
  EXPECT_EQ(streamed.stoppedBy(3001), 130);
  EXPECT_EQ(streamed.readError(), "");
}

TEST(FileKeys, AFileThatTurnsBadWhileItFliesStopsFlying) {
  const std::string good =
      "flightsim-flight 1\nprogram 1.0.0\nseed 7\npace 0\nstart briefing\n"
      "key 1 F\nkey 2 F\nkey 3 F\nend 3 report 0\n";
  ReadOptions summaryOnly;
  summaryOnly.keepInputs = false;
  const ReadResult summary = readFlightText(good, "t", summaryOnly);
  ASSERT_TRUE(summary);
  // What is read as it flies is no longer what was checked.
  std::string changed = good;
  // Still a valid key, so getting X below shows that keys come from the stream and not from the
  // text checked first.
  changed.replace(changed.find("key 2 F"), 7, "key 2 X");
  changed.replace(changed.find("key 3 F"), 7, "kex 3 F");
  FlightStream events(changed, "t", summaryOnly);
  FileKeys keys(*summary.flight, events);
  const ScreenModel screen;
  EXPECT_TRUE(keys.flies(1, screen));
  EXPECT_EQ(keys.key(1), "F");
  EXPECT_EQ(keys.key(2), "X");
  // The misspelt word is on the eighth line, after five header lines and two keys, so passes 1 and
  // 2 fly before it counts.
  EXPECT_FALSE(keys.flies(3, screen));
  EXPECT_EQ(keys.readError(), "t:8: unknown event \"kex\"");
}

}  // namespace
}  // namespace flightsim
