#include <gtest/gtest.h>

#include <string>

#include "departure/DepartureLoop.h"
#include "departure/DeparturePanel.h"
#include "departure/DepartureStart.h"
#include "departure/RunwayView.h"
#include "support/DepartureFixture.h"
#include "support/FakeConsole.h"
#include "support/Golden.h"
#include "support/ScriptedRandom.h"

namespace flightsim {
namespace {

using testing::expectGolden;
using testing::FakeConsole;
using testing::ScriptedRandom;

// The departure screen of the first pass, then the roll set up as the pass
// that releases the brakes leaves it.
struct RunwayView : testing::DepartureFixture {
  RunwayView() : DepartureFixture(0.75f) {}

  void SetUp() override {
    DepartureFixture::SetUp();
    DepartureState& dep = sim.dep;
    dep.rollStarted = 1;
    dep.runwaySegment = 1;
    dep.prevStripeRow = 23;
    dep.prevStripeCol = 5;
    dep.prevStripeLen = 71;
  }
  void show(float segment, float pos) {
    sim.dep.runwaySegment = segment;
    sim.dep.segmentPosFt = pos;
    updateRunwayGeometry(sim.dep, sim.tables);
    drawRunwayView(sim);
  }
};

// Six stripe marks with gap blanks between them.
std::string stripes(int gap) {
  std::string s = "_";
  for (int i = 0; i < 5; ++i) {
    s.append(static_cast<std::size_t>(gap), ' ');
    s.push_back('_');
  }
  return s;
}

TEST_F(RunwayView, StripeGeometry) {
  struct Case {
    float pos;
    float row, col;
    std::string text;
  };
  const Case cases[] = {
      {0, 10, 37, "______"},
      {1250, 16, 22, stripes(6)},
      {2499, 22, 7, stripes(12)},
      {2500, 23, 5, stripes(13)},
  };
  for (const Case& c : cases) {
    sim.dep.runwaySegment = 2;
    sim.dep.segmentPosFt = c.pos;
    updateRunwayGeometry(sim.dep, sim.tables);
    EXPECT_EQ(sim.dep.stripeRow, c.row) << c.pos;
    EXPECT_EQ(sim.dep.stripeCol, c.col) << c.pos;
    EXPECT_EQ(sim.dep.stripeText, c.text) << c.pos;
    EXPECT_EQ(sim.dep.stripeLen, static_cast<float>(c.text.size())) << c.pos;
  }
  // The end line spans the row from edge to edge; beyond segment 4 the text stays.
  sim.dep.runwaySegment = 4;
  sim.dep.segmentPosFt = 1250;
  updateRunwayGeometry(sim.dep, sim.tables);
  EXPECT_EQ(sim.dep.stripeCol, 17);
  EXPECT_EQ(sim.dep.stripeText, std::string(47, '_'));
  sim.dep.runwaySegment = 5;
  sim.dep.segmentPosFt = 0;
  updateRunwayGeometry(sim.dep, sim.tables);
  EXPECT_EQ(sim.dep.stripeCol, 29);
  EXPECT_EQ(sim.dep.stripeText, std::string(47, '_'));
}

TEST_F(RunwayView, StripesInSegmentOne) {
  const std::pair<float, const char*> cases[] = {
      {0, "departure_stripe_0"}, {1250, "departure_stripe_1250"}, {2500, "departure_stripe_2500"}};
  for (auto [pos, golden] : cases) {
    SetUp();
    show(1, 1800);  // an earlier stripe, erased by the next one
    show(1, pos);
    expectGolden(fake.screen, golden);
  }
  // The first stripe's erase blanks row 23 from column 5 to 75: the marker too.
  SetUp();
  show(1, 0);
  EXPECT_EQ(fake.screen.text(23), "");
  EXPECT_EQ(fake.screen.text(10, 37, 6), "______");
  EXPECT_EQ(fake.screen.text(10, 29, 1), ".");
  EXPECT_EQ(fake.screen.text(10, 51, 1), ".");
}

TEST_F(RunwayView, EndOfTheRunwayInSegmentsFourAndFive) {
  const std::pair<float, const char*> cases[] = {
      {0, "departure_end_0"}, {1250, "departure_end_1250"}, {2500, "departure_end_2500"}};
  for (auto [pos, golden] : cases) {
    SetUp();
    show(3, 1800);  // the last stripe of segment 3
    show(4, pos);
    expectGolden(fake.screen, golden);
    EXPECT_EQ(sim.dep.leverBlockHidden, 1);
    EXPECT_EQ(fake.screen.text(10, 59, 21), std::string(21, ' '));
  }
  SetUp();
  show(3, 1800);
  show(4, 2000);
  show(5, 1250);
  expectGolden(fake.screen, "departure_end_segment5");
  // Nothing is drawn on the row of segment 5's position; everything above is wiped.
  for (int r = 10; r < 16; ++r) EXPECT_EQ(fake.screen.text(r, 0, 59), std::string(59, ' ')) << r;
}

TEST_F(RunwayView, HiddenLeverBlockIsNotRefreshedButScalesAndMarkerAre) {
  show(4, 500);
  refreshDeparturePanel(sim);
  EXPECT_EQ(fake.screen.text(11, 59, 21), std::string(21, ' '));
  EXPECT_EQ(fake.screen.text(6, 11, 1), ">");
  EXPECT_EQ(fake.screen.text(2, 20, 1), ">");
  EXPECT_EQ(fake.screen.text(23, 40, 1), "*");
  EXPECT_FALSE(fake.screen.reverseAt(23, 40));
}

}  // namespace
}  // namespace flightsim
