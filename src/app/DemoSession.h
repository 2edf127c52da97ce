#pragma once

// The demo's session, shared with the page.
#include "seek/DemoSession.h"

namespace flightsim::app {

using seek::DemoSession;

}  // namespace flightsim::app
