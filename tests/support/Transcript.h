#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flightsim::testing {

// Test cases written one a line: the input, " => ", then what comes out.
// Blank lines and lines starting with # are not cases.
struct TranscriptCase {
  int line = 0;
  std::string input;
  std::string output;
  bool malformed = false;  // no " => " on the line
};

// The cases of a transcript file, in order (none when it cannot be read).
std::vector<TranscriptCase> readTranscript(const std::string& path);

// The bytes that a transcript's notation stands for, or nothing when it is
// malformed: text as it stands; \e is ESC, \r \n \t as usual, \xHH any
// byte, \\ a backslash, \{ a brace, \" a quote; {R,C} is the console's
// cursor address of row R, column C (ESC Y, then the bytes 32 + R and
// 32 + C, spelled here from the console's own definition, not taken from
// the game's protocol library); {N*c} is N copies of c.
std::optional<std::string> transcriptBytes(std::string_view text);

}  // namespace flightsim::testing
