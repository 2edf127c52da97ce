/*
 * Runs byte strings through a KeyDecoder one byte at a time and compares the resulting keys,
 * written out as text, with the text expected. feed() returns the keys a byte completes, pending()
 * tells whether part of a key is waiting for more, and expire() stands for the end of that wait,
 * so the tests need no clock. Dropped input leaves no text, so the plain key placed after a
 * dropped sequence shows that the decoder swallowed neither too much nor too little.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/KeyDecoder.h"

namespace flightsim {
namespace {

// Keys as text: a character as itself, an arrow as "<digit>", Enter "\r",
// Backspace "\b", Escape "^".
std::string show(KeyEvent k) {
  // An event of kind none gives an empty string, so callers append every result without checking
  // it first. For an arrow, ch holds the digit it acts as: cursor down shows as <2>.
  switch (k.kind) {
    case KeyEvent::Kind::character:
      return std::string(1, k.ch);
    case KeyEvent::Kind::arrow:
      return std::string("<") + k.ch + ">";
    case KeyEvent::Kind::enter:
      return "\\r";
    case KeyEvent::Kind::backspace:
      return "\\b";
    case KeyEvent::Kind::escape:
      return "^";
    case KeyEvent::Kind::none:
      break;
  }
  return "";
}

std::string show(const DecodedKeys& keys) {
  std::string out;
  for (int i = 0; i < keys.count; ++i) out += show(keys.keys[i]);
  return out;
}

// A new decoder for each call keeps one case from affecting the next. The closing expire() matters
// for input that ends in a lone ESC, which feed() holds back: without it "\x1b" would give nothing
// instead of "^".
std::string decode(std::string_view bytes) {
  KeyDecoder d;
  std::string out;
  for (char c : bytes) out += show(d.feed(static_cast<std::uint8_t>(c)));
  return out + show(d.expire());
}

TEST(KeyDecoder, DecodesEachKeyWholeOrDropsIt) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string keys;
  };
  // Literals are split where a hex escape would run on into the next character: "\x1bA" in one
  // piece is read as the single escape 1bA. The case with a zero byte states its length of 5,
  // since the string would otherwise end at that byte and lose the z.
  const std::vector<Case> cases = {
      {"printable keys exactly as typed", "bB sS+-.9", "bB sS+-.9"},
      {"ANSI arrows act as digits", "\x1b[A\x1b[B\x1b[D\x1b[C", "<8><2><4><6>"},
      {"SS3 arrows and keypad centre", "\x1bOA\x1bOB\x1bOD\x1bOC\x1bOE", "<8><2><4><6><5>"},
      {"CSI keypad centre of xterm and the Linux console", "\x1b[E\x1b[G", "<5><5>"},
      {"VT52 arrows",
       "\x1b"
       "A\x1b"
       "B\x1b"
       "C\x1b"
       "D",
       "<8><2><6><4>"},
      {"modified arrow dropped whole",
       "\x1b[1;5A"
       "b",
       "b"},
      {"SS3 with modifier dropped whole",
       "\x1bO5B"
       "x",
       "x"},
      {"function keys dropped whole",
       "\x1b[15~\x1bOP\x1b[[A\x1b[[B"
       "f",
       "f"},
      {"Alt plus a letter dropped whole",
       "\x1b"
       "b\x1b"
       "S"
       "s",
       "s"},
      {"application keypad types its labels", "\x1bOq\x1bOq\x1bOu\x1bOn\x1bOy\x1bOM", "115.9\\r"},
      {"VT52 alternate keypad", "\x1b?u\x1b?M", "5\\r"},
      {"multi-byte characters dropped whole",
       "\xc3\xa9"
       "a\xe2\x82\xac"
       "b\xf0\x9f\x98\x80"
       "c",
       "abc"},
      {"broken UTF-8 keeps the next key",
       "\xe2"
       "B",
       "B"},
      {"stray continuation and control bytes dropped", std::string("\x80\x01\x09\x00z", 5), "z"},
      {"Enter and Backspace", "\r\n\x7f\x08", "\\r\\r\\b\\b"},
      {"lone ESC is Escape once nothing follows", "\x1b", "^"},
      {"ESC ESC: the first stood alone", "\x1b\x1b[A", "^<8>"},
      {"ESC then Enter: both keys", "\x1b\r", "^\\r"},
      {"a sequence cut by a control byte is dropped", "\x1b[1\r", "\\r"},
      {"a long sequence is still one key", "\x1b[" + std::string(40, '1') + "A" + "b", "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

// A slow link delivers a key's bytes apart, and the wait for the rest runs
// out in between: the rest is dropped whole, never taken as letters.
TEST(KeyDecoder, RestOfASequenceAfterItsWaitIsDroppedWhole) {
  struct Case {
    const char* what;
    std::string before;  // bytes, then the wait runs out
    std::string after;
    std::string keys;
  };
  const std::vector<Case> cases = {
      {"ANSI arrow after a lone ESC", "\x1b", "[Bb", "^b"},
      {"SS3 arrow after a lone ESC", "\x1b", "OBb", "^b"},
      {"modified arrow after a lone ESC", "\x1b", "[1;5Ab", "^b"},
      {"Linux function key after a lone ESC", "\x1b", "[[Ab", "^b"},
      {"arrow cut after its [", "\x1b[", "Bb", "b"},
      {"arrow cut after its O", "\x1bO", "Ab", "b"},
      {"modified arrow cut in its parameters", "\x1b[1;", "5Bb", "b"},
      {"VT52 keypad key cut", "\x1b?", "ub", "b"},
      {"a control byte ends the rest and counts", "\x1b[1", "\rb", "\\rb"},
      {"Escape, then a key of its own", "\x1b", "a[", "^a["},
      {"Escape, then another sequence", "\x1b", "\x1b[Ab", "^<8>b"},
      {"a multi-byte character cut", "\xe2\x82",
       "\xac"
       "b",
       "b"},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    std::string out;
    for (char ch : c.before) out += show(d.feed(static_cast<std::uint8_t>(ch)));
    // The first part must really end inside a key, or the case would not exercise the wait at all.
    ASSERT_TRUE(d.pending()) << c.what;
    out += show(d.expire());
    // pending() speaks of the wait, not of what is left to skip: it is false here, yet after a
    // lone ESC the following "[Bb" must still yield only b.
    EXPECT_FALSE(d.pending()) << c.what;
    for (char ch : c.after) out += show(d.feed(static_cast<std::uint8_t>(ch)));
    EXPECT_EQ(out, c.keys) << c.what;
  }
}

TEST(KeyDecoder, IncompleteSequenceStaysPendingAcrossReads) {
  KeyDecoder d;
  EXPECT_EQ(d.feed(27).count, 0);
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(d.feed('[').count, 0);
  // With no expire() between the bytes, the third one completes the arrow however far apart the
  // reads were.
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
