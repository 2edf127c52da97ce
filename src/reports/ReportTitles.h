#pragma once

#include <string_view>

#include "state/Ending.h"

namespace flightsim {

// Short titles of the ends of a run, for lists and summaries (the logbook,
// the debrief). Each is taken from its report's heading or first line, so a
// player recognises the report it stands for. The reports themselves print
// their own texts; nothing here changes what they write.

// The outcome reports, codes 0 to 10; "" for any other code.
std::string_view reportTitle(int code);

// The takeoff failures: 1 tail strike, 2 off or past the runway; "" else.
std::string_view takeoffFailureTitle(int code);

// The trim-sequence abort.
std::string_view trimAbortTitle();

// The title of any report that ended the run; "" for an interruption, which
// ends without a report.
std::string_view endingTitle(const Ending& ending);

// Whether the report of an outcome code prints the touchdown block (codes 0
// and 2 to 9), and whether that block is titled as a landing (0, 7, 8, 9)
// rather than as a crash.
bool reportShowsPosition(int code);
bool reportPositionIsLanding(int code);

}  // namespace flightsim
