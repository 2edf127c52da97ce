#include "autopilot/CaptionedPilot.h"

#include "autopilot/KeyCaption.h"

namespace flightsim::autopilot {

bool CaptionedPilot::flies(std::uint64_t pass, const ScreenModel& picture) {
  picture_ = &picture;
  return pilot_.flies(pass, picture);
}

std::string CaptionedPilot::key(std::uint64_t pass) {
  std::string k = pilot_.key(pass);
  // Set now, shown from the next frame on: the one that shows what the key
  // did.
  if (!k.empty()) {
    tell(keyCaption(*picture_, k, pilot_.pilot().chart()));
    shownFor_ = 0;
  } else if (++shownFor_ >= passesAKeyShows) {
    tell(legCaption(pilot_.pilot().leg()));
  }
  return k;
}

void CaptionedPilot::begin() {
  tell(legCaption(Leg::takeoff));
}

void CaptionedPilot::tell(const std::string& what) {
  if (what == told_) return;
  told_ = what;
  std::string caption = "DEMO " + what;
  caption.resize(5 + keyCaptionWidth, ' ');
  tell_(caption + "  ANY KEY TAKES OVER");
}

}  // namespace flightsim::autopilot
