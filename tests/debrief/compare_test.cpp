// Earlier attempts at the same approach, drawn faintly on the profiles under
// this flight's approach, each state at the time this flight was at the
// same distance to the threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "debrief/DebriefParse.h"
#include "debrief/DebriefSvg.h"
#include "support/DebriefFlight.h"

namespace flightsim {
namespace {

using debrief::FlightRecord;
using debrief::PassPhase;
using debrief::PassSample;
using testing::SvgElement;

// The states the debrief draws of a record, the end state last.
std::vector<PassSample> approachStates(const FlightRecord& r) {
  std::vector<PassSample> out;
  for (const PassSample& s : r.passes)
    if (s.phase == PassPhase::approach) out.push_back(s);
  if (r.end && r.end->phase == PassPhase::approach) out.push_back(*r.end);
  return out;
}

struct Quantity {
  const char* id;
  float PassSample::*field;
};
constexpr Quantity quantities[] = {
    {"altitude", &PassSample::altitude},
    {"airspeed", &PassSample::airspeed},
    {"vertical-speed", &PassSample::vertSpeed},
};

struct Flights {
  FlightRecord self;
  std::vector<FlightRecord> compared;
};

// This flight a clean landing at station 2; compared with a hard landing
// there from another seed, a crash en route (never at the approach) and a
// third landing there whose sink was made harder than anything this flight
// sank at, so that the frame must widen to hold it.
const Flights& flights() {
  static const Flights f = [] {
    Flights out;
    testing::DebriefPlan plan;
    plan.approach = testing::stationFrequency(2);
    out.self = testing::flyForDebrief(plan, 5).record;
    testing::DebriefPlan hard = plan;
    hard.flight.flareLever = 5;
    out.compared.push_back(testing::flyForDebrief(hard, 11).record);
    testing::DebriefPlan dive = plan;
    dive.flight.diveEnRoute = true;
    out.compared.push_back(testing::flyForDebrief(dive, 3).record);
    // Its sink made, at its hardest, twice the hardest of this whole flight.
    FlightRecord steep = testing::flyForDebrief(plan, 23).record;
    float ownHardest = 0, steepHardest = 0;
    for (const PassSample& s : out.self.passes) ownHardest = std::min(ownHardest, s.vertSpeed);
    for (const PassSample& s : steep.passes)
      if (s.phase == PassPhase::approach) steepHardest = std::min(steepHardest, s.vertSpeed);
    const float factor = 2 * ownHardest / steepHardest;
    for (PassSample& s : steep.passes)
      if (s.phase == PassPhase::approach) s.vertSpeed *= factor;
    out.compared.push_back(std::move(steep));
    return out;
  }();
  return f;
}

std::string drawn(const std::vector<FlightRecord>& compared) {
  debrief::DebriefInfo info{5, "2026-12-01 10:00", "YOU MADE IT"};
  info.compared = compared;
  return debrief::svgText(flights().self, info);
}

std::size_t indexOf(const std::vector<SvgElement>& els, const std::string& id) {
  for (std::size_t i = 0; i < els.size(); ++i) {
    const auto it = els[i].attrs.find("id");
    if (it != els[i].attrs.end() && it->second == id) return i;
  }
  return els.size();
}

// The plot an element is drawn in: the last plot frame before it.
const SvgElement* plotOf(const std::vector<SvgElement>& els, std::size_t at) {
  for (std::size_t i = at; i-- > 0;)
    if (els[i].tag == "rect" && els[i].attrs.count("class") && els[i].attrs.at("class") == "plot")
      return &els[i];
  return nullptr;
}

std::vector<std::string> idsStartingWith(const std::vector<SvgElement>& els,
                                         const std::string& prefix) {
  std::vector<std::string> out;
  for (const SvgElement& e : els)
    if (e.has("id") && e.attrs.at("id").rfind(prefix, 0) == 0) out.push_back(e.attrs.at("id"));
  return out;
}

TEST(DebriefCompare, EachProfileDrawsTheEarlierApproachesThatReachedIt) {
  const Flights& f = flights();
  ASSERT_TRUE(f.self.captured);
  ASSERT_TRUE(f.compared[0].captured);
  ASSERT_FALSE(f.compared[1].captured);
  ASSERT_TRUE(f.compared[2].captured);
  const std::string svg = drawn(f.compared);
  const auto els = testing::scanSvg(svg);

  // Two faint lines a profile, none for the flight that never got there.
  std::vector<std::string> want;
  for (const Quantity& q : quantities)
    for (const int i : {0, 2})
      want.push_back(std::string("compare-profile-") + q.id + "-" + std::to_string(i));
  std::vector<std::string> got = idsStartingWith(els, "compare-profile-");
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  EXPECT_EQ(idsStartingWith(els, "compare-height-").size(), 2u);

  // This flight's own approach gives each distance its place on the clock.
  const std::vector<PassSample> self = approachStates(f.self);
  ASSERT_GE(self.size(), 2u);
  double nearest = self.front().along;
  for (const PassSample& s : self) {
    ASSERT_LE(s.along, self.front().along) << "the approach begins farthest out";
    nearest = std::min<double>(nearest, s.along);
  }

  for (const Quantity& q : quantities) {
    SCOPED_TRACE(q.id);
    const std::size_t own = indexOf(els, std::string("profile-") + q.id + "-approach");
    ASSERT_LT(own, els.size());
    const auto ownPts = testing::pointsOf(els[own]);
    ASSERT_EQ(ownPts.size(), self.size());
    // The value scale from this flight's own lowest and highest points.
    std::size_t lo = 0, hi = 0;
    for (std::size_t i = 0; i < self.size(); ++i) {
      if (self[i].*q.field < self[lo].*q.field) lo = i;
      if (self[i].*q.field > self[hi].*q.field) hi = i;
    }
    ASSERT_GT(self[hi].*q.field, self[lo].*q.field);
    const double k =
        (ownPts[hi].second - ownPts[lo].second) / (self[hi].*q.field - self[lo].*q.field);
    const auto yOf = [&](double v) { return ownPts[lo].second + k * (v - self[lo].*q.field); };
    // The place of a distance: between the two states of this flight's
    // approach on either side of it, in proportion.
    const auto xOf = [&](double along) {
      for (std::size_t i = 1; i < self.size(); ++i) {
        const double a0 = self[i - 1].along, a1 = self[i].along;
        if (a1 < a0 && along <= a0 && along >= a1)
          return ownPts[i - 1].first +
                 (along - a0) * (ownPts[i].first - ownPts[i - 1].first) / (a1 - a0);
      }
      return static_cast<double>(NAN);
    };

    for (const int c : {0, 2}) {
      SCOPED_TRACE("compared " + std::to_string(c));
      const std::size_t at =
          indexOf(els, std::string("compare-profile-") + q.id + "-" + std::to_string(c));
      ASSERT_LT(at, els.size());
      EXPECT_EQ(els[at].attrs.at("class"), "track-compare");
      EXPECT_LT(at, own) << "under this flight's line";
      const SvgElement* plot = plotOf(els, at);
      ASSERT_NE(plot, nullptr);
      EXPECT_EQ(plotOf(els, own), plot) << "in the plot of this flight's " << q.id;
      const auto pts = testing::pointsOf(els[at]);
      // Every state of the earlier approach on the stretch of final this
      // flight flew, and no other.
      std::vector<PassSample> shared;
      for (const PassSample& s : approachStates(f.compared[static_cast<std::size_t>(c)]))
        if (s.along <= self.front().along && s.along >= nearest) shared.push_back(s);
      ASSERT_GE(shared.size(), 20u);
      ASSERT_EQ(pts.size(), shared.size());
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto [x, y] = pts[i];
        EXPECT_GE(x, ownPts.front().first - 0.01) << i << ": before this approach";
        EXPECT_LE(x, ownPts.back().first + 0.01) << i << ": after this approach";
        EXPECT_GE(y, plot->num("y")) << i;
        EXPECT_LE(y, plot->num("y") + plot->num("height")) << i;
        EXPECT_NEAR(x, xOf(shared[i].along), 0.05) << i;
        EXPECT_NEAR(y, yOf(shared[i].*q.field), 0.05) << i;
      }
    }
  }
  // The third's sink lies below all of this flight's, inside the frame.
  const auto lowest = [&](const std::string& id) {
    double y = -1e30;
    for (const auto& p : testing::pointsOf(els[indexOf(els, id)])) y = std::max(y, p.second);
    return y;
  };
  for (const char* phase : {"departure", "en-route", "approach"}) {
    EXPECT_GT(lowest("compare-profile-vertical-speed-2"),
              lowest(std::string("profile-vertical-speed-") + phase) + 20)
        << phase;
  }
}

// Without an earlier approach there is nothing faint, and the picture is
// the same to the byte whether a flight that never reached the approach was
// given or none was.
TEST(DebriefCompare, NothingFaintWithoutAnEarlierApproach) {
  const std::string alone = drawn({});
  EXPECT_EQ(alone.find("compare-"), std::string::npos);
  EXPECT_EQ(alone.find("track-compare\""), std::string::npos);
  EXPECT_EQ(alone.find("EARLIER ATTEMPTS"), std::string::npos);
  EXPECT_EQ(drawn({flights().compared[1]}), alone);
  // The note says how the faint lines stand, only when there are some.
  EXPECT_NE(drawn({flights().compared[0]}).find("EARLIER ATTEMPTS"), std::string::npos);
}

// This flight never reached the approach: its profiles have no distance to
// place an earlier approach at.
TEST(DebriefCompare, NoneWhenThisFlightNeverReachedTheApproach) {
  const Flights& f = flights();
  debrief::DebriefInfo info{3, "2026-12-01 10:00", "CRASH"};
  info.compared = {f.compared[0], f.compared[2]};
  const std::string svg = debrief::svgText(f.compared[1], info);
  EXPECT_EQ(svg.find("compare-profile-"), std::string::npos);
  info.compared.clear();
  EXPECT_EQ(debrief::svgText(f.compared[1], info), svg);
}

}  // namespace
}  // namespace flightsim
