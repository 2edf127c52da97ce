/*
 * Runs byte sequences through a KeyDecoder and compares the resulting keys, written as text, with
 * what is expected. The first test takes its cases from a transcript file: decode turns each input
 * into bytes and feeds them singly, and shown writes the keys back in the transcript's notation.
 * The second drives one decoder by hand to check what it holds between bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hostkeys/KeyDecoder.h"
#include "support/Transcript.h"

namespace flightsim {
namespace {

// Keys in the notation of tests/hostkeys/key_decoder.txt.
std::string shown(KeyEvent k) {
  switch (k.kind) {
    case KeyEvent::Kind::character:
      // Escaped so that a typed < comes out as \< and cannot be read as the start of a named key
      // such as <esc>.
      if (k.ch == '<' || k.ch == '\\') return std::string("\\") + k.ch;
      return std::string(1, k.ch);
    case KeyEvent::Kind::arrow:
      return std::string("<") + k.ch + ">";
    case KeyEvent::Kind::enter:
      return "<enter>";
    case KeyEvent::Kind::backspace:
      return "<bs>";
    case KeyEvent::Kind::escape:
      return "<esc>";
    case KeyEvent::Kind::function:
      // Here ch is the number itself, so 1 gives <F1>; an arrow's ch is a digit character.
      return std::string("<F").append(std::to_string(k.ch)).append(">");
    case KeyEvent::Kind::none:
      break;
  }
  return "";
}

std::string shown(const DecodedKeys& keys) {
  std::string out;
  for (int i = 0; i < keys.count; ++i) out += shown(keys.keys[i]);
  return out;
}

constexpr std::string_view waitMark = "{wait}";

// The keys of a case's bytes, or a message when its notation is wrong.
std::string decode(std::string_view input) {
  KeyDecoder d;
  std::string out;
  // Each round feeds the bytes up to the next mark, then lets the decoder time out; the end of the
  // input counts as a wait too.
  for (;;) {
    const std::size_t mark = input.find(waitMark);
    const auto bytes = testing::transcriptBytes(input.substr(0, mark));
    if (!bytes) return "(bad bytes)";
    for (char c : *bytes) out += shown(d.feed(static_cast<std::uint8_t>(c)));
    out += shown(d.expire());
    if (mark == std::string_view::npos) return out;
    input.remove_prefix(mark + waitMark.size());
  }
}

TEST(KeyDecoder, TranscriptsOfBytesInAndKeysOut) {
  const std::string path = std::string(FLIGHTSIM_SOURCE_DIR) + "/tests/hostkeys/key_decoder.txt";
  const std::vector<testing::TranscriptCase> cases = testing::readTranscript(path);
  // A floor on the count, so that a missing or cut transcript cannot pass with nothing compared.
  ASSERT_GE(cases.size(), 30u) << path;
  for (const testing::TranscriptCase& c : cases) {
    ASSERT_FALSE(c.malformed) << "line " << c.line << ": no =>";
    EXPECT_EQ(decode(c.input), c.output) << "line " << c.line << ": " << c.input;
  }
}

TEST(KeyDecoder, IncompleteSequenceStaysPendingAcrossReads) {
  KeyDecoder d;
  EXPECT_EQ(d.feed(27).count, 0);
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(d.feed('[').count, 0);
  const DecodedKeys keys = d.feed('B');
  ASSERT_EQ(keys.count, 1);
  EXPECT_EQ(keys.keys[0], (KeyEvent{KeyEvent::Kind::arrow, '2'}));
  EXPECT_FALSE(d.pending());
  // A partial sequence that times out is dropped, not turned into keys.
  d.feed(27);
  d.feed('[');
  EXPECT_EQ(d.expire(), KeyEvent{});
  EXPECT_FALSE(d.pending());
}

}  // namespace
}  // namespace flightsim
