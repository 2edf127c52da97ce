#pragma once

// The replay's and the demo's seek keys, shared with the page.
#include "seek/SeekKeys.h"

namespace flightsim::app {

using seek::positionText;
using seek::seekTarget;
using seek::takeSeekKeys;

}  // namespace flightsim::app
