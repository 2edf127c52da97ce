#pragma once

#include <string>
#include <string_view>

#include "terminal/ScreenModel.h"

namespace flightsim {

// How a terminal shows reverse video: the strings that switch it on and off,
// both empty where it has none.
struct ReverseVideo {
  std::string on;
  std::string off;
  bool operator==(const ReverseVideo&) const = default;
};

// The terminal's own strings (nullptr where a capability is missing): reverse
// (rev) or else standout (smso), each with a way back (sgr0, rmso). Padding
// delays ($<5>) are dropped: the text goes out after the game, at once.
ReverseVideo chooseReverseVideo(const char* rev, const char* sgr0, const char* smso,
                                const char* rmso);

// The rows of the final screen that are printed into the terminal after the
// run: one row of a 24-row terminal stays free for the shell's prompt.
inline constexpr int finalTextRows = ScreenModel::rows - 1;

// The final screen as text for the terminal after the run: the rows down to
// the last one with anything on it (a reversed blank counts), at most
// finalTextRows of them, the bottom ones kept; trailing blanks dropped, each
// row ending in a newline with reverse video off. Box glyphs become UTF-8
// line characters, or - | + without UTF-8; reverse video as the console
// showed it, through video.
std::string finalText(const ScreenModel& screen, bool utf8, const ReverseVideo& video);

// The console bytes that hand a VT52-style console back to the shell: the
// cursor shown and reverse video off. After a report the cursor also goes
// to the start of a free row below it (scrolling once when the bottom row
// is in use), so the prompt is not written over the report.
std::string handBack(const ScreenModel& screen, bool afterReport);

}  // namespace flightsim
