/*
 * Grades a captured flight and writes the result as text, summary or CSV. gradeFlight judges the
 * two gates first, then either the missed approach or the landing, and each judgement appends
 * lines to the card's items. The score is the sum of those lines' points, so it is taken only once
 * they are all in place, and worst() reads the same lines to find what cost most. The writers
 * measure nothing again: they print the texts and verdicts stored in the card.
 */
#include "card/Card.h"

#include <algorithm>
#include <cmath>

#include "debrief/NumberText.h"
#include "maths/Maths.h"
#include "state/Ending.h"

namespace flightsim::card {

namespace {

using debrief::FlightRecord;
using debrief::PassPhase;
using debrief::PassSample;

constexpr float degPerRad = 57.2958f;
constexpr float reverseLever = 7;

std::string rounded(double v, int decimals) {
  std::string s;
  debrief::appendRounded(s, v, decimals);
  return s;
}

// Rounds for display only, since the verdicts compare the unrounded value: 99.4 kt is shown as "99
// kt" and still fails a limit of 99.
std::string whole(double v) {
  std::string s;
  debrief::appendInt(s, std::llround(v));
  return s;
}

// A line earns its full weight or nothing here. Partial credit and the decisive mark are set
// afterwards on items.back(), so that must happen before another line is added.
void add(Card& card, std::string section, std::string name, std::string value, std::string limit,
         bool held, int weight) {
  card.items.push_back({std::move(section), std::move(name), std::move(value), std::move(limit),
                        held, weight, held ? weight : 0, false});
}

bool onApproach(const PassSample& s) {
  return s.phase == PassPhase::approach;
}

// Degrees off the localizer (0 at the centre line) and above the glide path
// (negative below), from the runway frame, as the needles measure them; in
// the program's own maths, so that a verdict at a limit is the same on
// every machine.
float localizerDeg(const PassSample& s) {
  // The distance is taken without its sign, so the angle also works beyond the origin. At the
  // origin itself there is nothing to divide by and the deviation counts as 0.
  const float along = std::fabs(s.along);
  if (along <= 0) return 0;
  return maths::atan(std::fabs(s.across) / along) * degPerRad;
}

// At 10,134 ft out the path is about 500 ft high. An altitude of 600 ft there gives atan(600 /
// 10134), about 3.39 degrees, so 0.56 above the path and outside the 0.375 dot. At or beyond the
// origin the deviation counts as 0.
float glideDeviationDeg(const PassSample& s) {
  if (s.along <= 0) return 0;
  return maths::atan(s.altitude / s.along) * degPerRad - glidePathDeg;
}

struct GateCheck {
  bool localizer, glide, config, speed, sink, thrust;
  bool all() const { return localizer && glide && config && speed && sink && thrust; }
};

// Highest minus lowest lever setting, walking back from the gate's sample. The walk ends at the
// first sample that is too old or not on approach, so lever moves before that do not count. With
// the gate at 100 s, a sample at 70 s is still in the window and one at 69 s ends it.
float leverSpread(const std::vector<PassSample>& passes, std::size_t at) {
  const float from = passes[at].clockSec - leverWindowSec;
  float lo = passes[at].thrustLever;
  float hi = lo;
  for (std::size_t i = at; i-- > 0;) {
    const PassSample& s = passes[i];
    if (!onApproach(s) || s.clockSec < from) break;
    lo = std::min(lo, s.thrustLever);
    hi = std::max(hi, s.thrustLever);
  }
  return hi - lo;
}

GateCheck checkGate(const std::vector<PassSample>& passes, std::size_t at) {
  const PassSample& s = passes[at];
  GateCheck c{};
  c.localizer = localizerDeg(s) <= localizerDotDeg;
  c.glide = std::fabs(glideDeviationDeg(s)) <= glideDotDeg;
  c.config = s.flapsDown && s.wheelsDown;
  // Both ends are allowed: 84 to 99 kt.
  c.speed = s.airspeed >= approachSpeedKnots - speedBelowKnots &&
            s.airspeed <= approachSpeedKnots + speedAboveKnots;
  // vertSpeed is negative in a descent, so the sign is turned. Level flight or a climb gives a
  // sink of 0 or less and holds.
  c.sink = -s.vertSpeed <= maxSinkFpm;
  c.thrust = leverSpread(passes, at) <= maxLeverSpread;
  return c;
}

std::string configText(const PassSample& s) {
  return std::string("flaps ") + (s.flapsDown ? "down" : "up") + ", wheels " +
         (s.wheelsDown ? "down" : "up");
}

int share(int weight, int percent) {
  return weight * percent / 100;
}

// Judges the gate at the first airborne approach sample at or below its height, which may lie well
// below it because samples come once a pass. Adds six lines to the card in either case, and fills
// in the gate only when it was reached.
void addGate(Card& card, Gate& gate, const std::vector<PassSample>& passes, float height,
             int weight, const std::string& section) {
  // The size stands for "not reached" until a sample is found.
  std::size_t at = passes.size();
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const PassSample& s = passes[i];
    if (onApproach(s) && !s.onGround && s.altitude <= height) {
      at = i;
      break;
    }
  }
  const int wLoc = share(weight, localizerShare);
  const int wGlide = share(weight, glideShare);
  const int wConfig = share(weight, configShare);
  const int wSpeed = share(weight, speedShare);
  const int wSink = share(weight, sinkShare);
  // Thrust takes the remainder, so the six weights add up to the gate's weight in spite of integer
  // division. For 30 the shares are 6, 6, 6, 4 and 4 (15 percent is 4.5, cut to 4), which leaves
  // 4; for 20 they leave 2.
  const int wThrust = weight - wLoc - wGlide - wConfig - wSpeed - wSink;
  const std::string speedLimit = whole(approachSpeedKnots - speedBelowKnots) + " to " +
                                 whole(approachSpeedKnots + speedAboveKnots) + " kt";
  if (at == passes.size()) {
    for (const char* name :
         {"localizer", "glide path", "configuration", "speed", "sink rate", "thrust"}) {
      // With weight 0 these lines earn nothing and lose nothing, so worst() passes over them
      // although they are not held.
      add(card, section, name, "-", "not reached", false, 0);
    }
    return;
  }
  const PassSample& s = passes[at];
  const GateCheck c = checkGate(passes, at);
  gate.reached = true;
  gate.stable = c.all();
  gate.pass = s.pass;
  gate.along = s.along;
  gate.altitude = s.altitude;
  const float gs = glideDeviationDeg(s);
  const std::string side = s.across >= 0 ? " right" : " left";
  add(card, section, "localizer", rounded(localizerDeg(s), 2) + " deg" + side,
      "1 dot, " + rounded(localizerDotDeg, 3) + " deg", c.localizer, wLoc);
  add(card, section, "glide path",
      rounded(std::fabs(gs), 2) + " deg" + (gs >= 0 ? " high" : " low"),
      "1 dot, " + rounded(glideDotDeg, 3) + " deg", c.glide, wGlide);
  add(card, section, "configuration", configText(s), "flaps down, wheels down", c.config, wConfig);
  add(card, section, "speed", whole(s.airspeed) + " kt", speedLimit, c.speed, wSpeed);
  add(card, section, "sink rate", whole(-s.vertSpeed) + " ft/min",
      "at most " + whole(maxSinkFpm) + " ft/min", c.sink, wSink);
  add(card, section, "thrust", "lever moved " + whole(leverSpread(passes, at)) + " notches",
      "at most " + whole(maxLeverSpread) + " in " + whole(leverWindowSec) + " s", c.thrust,
      wThrust);
}

// The flare in force at the contact (or at the end): where it began, as the
// game counts it (a nose-down pitch in the air cancels it).
std::optional<float> flareHeight(const std::vector<PassSample>& passes,
                                 const std::optional<PassSample>& end) {
  std::optional<float> started;
  auto see = [&](const PassSample& s) {
    if (!onApproach(s) || s.onGround) return false;
    // A pitch of 0 leaves a begun flare in force, and only the first nose-up sample sets its
    // height. Nose up at 70 ft, down at 50 and up again at 40 gives a flare from 40 ft.
    if (s.pitch < 0) started.reset();
    if (s.pitch > 0 && !started) started = s.altitude;
    return true;
  };
  for (const PassSample& s : passes) {
    // Pitch after the contact must not change the flare, so the search ends here. The end sample
    // is looked at only when no pass shows a contact.
    if (onApproach(s) && s.onGround) return started;
    see(s);
  }
  if (end) see(*end);
  return started;
}

// The first sample on the ground: the contact pass's state, its sink rate
// and speed as they were when the wheels met the runway.
std::optional<PassSample> contactSample(const FlightRecord& r) {
  for (const PassSample& s : r.passes) {
    if (onApproach(s) && s.onGround) return s;
  }
  if (r.end && onApproach(*r.end) && r.end->onGround) return r.end;
  return std::nullopt;
}

bool crashedAtContact(const FlightRecord& r) {
  return r.ending && r.ending->kind == Ending::Kind::outcome && r.ending->code >= 2 &&
         r.ending->code <= 8;
}

// Code 9 counts as a missed approach only in the air; on the ground addLanding reports it as
// running off the runway. A true result also guarantees that r.end holds a sample, which
// gradeFlight relies on when it reads record.end.
bool missedApproach(const FlightRecord& r) {
  if (!r.ending || r.ending->kind != Ending::Kind::outcome || !r.end) return false;
  if (r.ending->code == 10) return true;
  return r.ending->code == 9 && !r.end->onGround;
}

// Adds the flare, touchdown and roll-out lines and picks the touchdown verdict. Without a contact
// the touchdown lines weigh nothing and the roll-out lines are left out.
void addLanding(Card& card, const FlightRecord& r) {
  const std::optional<float> flare = flareHeight(r.passes, r.end);
  const std::string flareLimit = whole(flareLowestFeet) + " to " + whole(flareHighestFeet) + " ft";
  // The flare is tested for presence first, so a missing one fails the line without its height
  // being read.
  add(card, "flare", "height", flare ? whole(*flare) + " ft" : "none", flareLimit,
      flare && *flare >= flareLowestFeet && *flare <= flareHighestFeet, flareWeight);

  const std::optional<PassSample> contact = contactSample(r);
  const bool crashed = crashedAtContact(r);
  if (!contact) {
    for (const char* name : {"sink rate", "zone", "centre line", "speed"}) {
      add(card, "touchdown", name, "-", "no touchdown", false, 0);
    }
    card.touchdownVerdict = "-";
    return;
  }
  const float sink = -contact->vertSpeed;
  const float past = -r.touchdownAlong;
  const float off = r.touchdownCross;
  const float speed = contact->airspeed;
  const bool sinkHeld = sink <= smoothSinkFpm;
  const bool zoneHeld = past >= zoneStartFeet && past <= zoneEndFeet;
  const bool centreHeld = std::fabs(off) <= maxCentreLineFeet;
  const float slowest = approachSpeedKnots - touchdownBelowKnots;
  const float fastest = approachSpeedKnots + touchdownAboveKnots;
  const bool speedHeld = speed >= slowest && speed <= fastest;
  // This line must stay last in items until the half credit below is given through items.back(). A
  // sink of 480 ft/min misses the 360 limit but not the 600 one, and earns 15 / 2 = 7 points.
  add(card, "touchdown", "sink rate", whole(sink) + " ft/min",
      "at most " + whole(smoothSinkFpm) + " ft/min (hard above " + whole(hardSinkFpm) + ")",
      sinkHeld, sinkWeight);
  // A firm contact is half a smooth one.
  if (!sinkHeld && sink <= hardSinkFpm) card.items.back().points = sinkWeight / 2;
  add(card, "touchdown", "zone", whole(past) + " ft past the threshold",
      whole(zoneStartFeet) + " to " + whole(zoneEndFeet) + " ft", zoneHeld, zoneWeight);
  add(card, "touchdown", "centre line",
      whole(std::fabs(off)) + " ft" + (off >= 0 ? " right" : " left"),
      "at most " + whole(maxCentreLineFeet) + " ft", centreHeld, centreWeight);
  add(card, "touchdown", "speed", whole(speed) + " kt",
      whole(slowest) + " to " + whole(fastest) + " kt", speedHeld, touchdownSpeedWeight);

  // The first match wins, so the order ranks the faults: 700 ft/min at 3,500 ft past the threshold
  // reads "hard", not "long", and a firm contact that is also off-centre reads "off-centre".
  if (crashed)
    card.touchdownVerdict = "crashed";
  else if (sink > hardSinkFpm)
    card.touchdownVerdict = "hard";
  else if (past > zoneEndFeet)
    card.touchdownVerdict = "long";
  else if (past < zoneStartFeet)
    card.touchdownVerdict = "short";
  else if (!centreHeld)
    card.touchdownVerdict = "off-centre";
  else if (!sinkHeld)
    card.touchdownVerdict = "firm";
  else if (!speedHeld)
    card.touchdownVerdict = speed > fastest ? "fast" : "slow";
  else
    card.touchdownVerdict = "smooth";

  // One ground sample with the lever exactly at the reverse setting is enough, whenever it comes
  // in the roll.
  bool reverse = false;
  for (const PassSample& s : r.passes) {
    if (onApproach(s) && s.onGround && s.thrustLever == reverseLever) reverse = true;
  }
  if (r.end && r.end->onGround && r.end->thrustLever == reverseLever) reverse = true;
  const bool stopped = r.ending && *r.ending == Ending::outcome(0);
  std::string where = "-";
  if (r.end) where = whole(runwayThresholdAlong - r.end->along) + " ft past the threshold";
  add(card, "roll-out", "stop",
      stopped ? "stopped " + where : (crashed ? "-" : "not stopped, " + where),
      "on the runway, " + whole(runwayLengthFeet) + " ft", stopped, stopWeight);
  add(card, "roll-out", "reverse thrust", reverse ? "used" : "not used", "used", reverse,
      reverseWeight);

  if (crashed) {
    // A contact the game fails ends the landing there: nothing of it counts.
    for (Criterion& c : card.items) {
      // This runs after the lines are added, so it also takes back points given for a good zone or
      // speed. Gate and flare points stay.
      if (c.section == "touchdown" || c.section == "roll-out") c.points = 0;
    }
    add(card, "touchdown", "report", "crashed (code " + whole(r.ending->code) + ")", "a landing",
        false, 0);
    // The report has weight 0 and costs no points itself. The decisive mark makes worst() return
    // it and so brings the score under the accident cap.
    card.items.back().decisive = true;
  } else if (r.ending && *r.ending == Ending::outcome(9)) {
    // Unlike a crash, running off keeps the points of the touchdown; the stop line has already
    // failed.
    add(card, "roll-out", "report", "ran off the runway (code 9)", "a landing", false, 0);
    card.items.back().decisive = true;
  }
}

}  // namespace

// A failed decisive line is returned at once, even after lines that lost more points. Otherwise
// the largest loss wins, and the earliest line on a tie. The pointer leads into items, so it lasts
// only as long as that vector is left unchanged.
const Criterion* Card::worst() const {
  const Criterion* worst = nullptr;
  for (const Criterion& c : items) {
    if (c.decisive && !c.held) return &c;
    if (c.weight - c.points > 0 &&
        (!worst || c.weight - c.points > worst->weight - worst->points)) {
      worst = &c;
    }
  }
  return worst;
}

std::optional<Card> gradeFlight(const FlightRecord& record) {
  if (!record.captured) return std::nullopt;
  Card card;
  addGate(card, card.upper, record.passes, upperGateFeet, upperGateWeight, "1000 ft");
  addGate(card, card.lower, record.passes, lowerGateFeet, lowerGateWeight, "500 ft");
  card.missed = missedApproach(record);
  if (card.missed) {
    // Going around is right when the approach was not stable at the last
    // gate it reached, or, above the gates, when it was not stable then.
    bool justified = false;
    // The lower gate decides alone once reached, even if the upper one was unstable.
    if (card.lower.reached) {
      justified = !card.lower.stable;
    } else if (card.upper.reached && !card.upper.stable) {
      justified = true;
    } else {
      // Reached with no gate behind it, or with a stable upper gate and no lower one. The end
      // sample is appended to a copy so that checkGate can look back from it for the lever's
      // spread.
      std::vector<PassSample> upTo = record.passes;
      upTo.push_back(*record.end);
      justified = !checkGate(upTo, upTo.size() - 1).all();
    }
    card.missedJustified = justified;
    const int landing = flareWeight + sinkWeight + zoneWeight + centreWeight +
                        touchdownSpeedWeight + stopWeight + reverseWeight;
    // A justified go-around earns what it gave up, gates not reached too.
    int credit = landing;
    for (Criterion& c : card.items) {
      if (c.limit == "not reached") {
        c.weight = 0;
      }
    }
    // The landing is worth 50. Going around below both gates is credited 50, between them 50 + 30
    // = 80, and above both 100, so a full score stays possible.
    if (!card.upper.reached) credit += upperGateWeight;
    if (!card.lower.reached) credit += lowerGateWeight;
    add(card, "missed", "missed approach", "signalled at " + whole(record.end->altitude) + " ft",
        "called for when not stable", justified, credit);
    card.touchdownVerdict = "-";
  } else {
    addLanding(card, record);
  }
  auto verdict = [](const Gate& g) {
    return !g.reached ? std::string("-")
           : g.stable ? std::string("stable")
                      : std::string("unstable");
  };
  card.upperVerdict = verdict(card.upper);
  card.lowerVerdict = verdict(card.lower);
  int score = 0;
  for (const Criterion& c : card.items) score += c.points;
  const Criterion* worst = card.worst();
  // Testing the worst line is enough, because worst() prefers a failed decisive one to all others.
  // A run-off whose points add up to 85 scores 40.
  if (worst && worst->decisive) score = std::min(score, accidentScoreCap);
  card.score = std::clamp(score, 0, 100);
  return card;
}

std::string cardText(const Card& card) {
  std::string out = "score " + whole(card.score) + "/100\n";
  out += "1000 ft gate: " + card.upperVerdict + "\n";
  out += "500 ft gate: " + card.lowerVerdict + "\n";
  if (card.missed) {
    out += std::string("missed approach: ") + (card.missedJustified ? "justified" : "unjustified") +
           "\n";
  } else {
    out += "touchdown: " + card.touchdownVerdict + "\n";
  }
  for (const Criterion& c : card.items) {
    out += c.section + " " + c.name + ": " + c.value + " (limit " + c.limit + ") " +
           (c.held ? "ok" : "FAIL") + " " + whole(c.points) + "/" + whole(c.weight) + "\n";
  }
  return out;
}

std::string cardSummary(const Card& card) {
  std::string out = "Approach card " + whole(card.score) + "/100: 1000 ft " + card.upperVerdict +
                    ", 500 ft " + card.lowerVerdict;
  if (card.missed) {
    out += std::string(", missed approach ") + (card.missedJustified ? "justified" : "unjustified");
  } else {
    out += ", touchdown " + card.touchdownVerdict;
  }
  out += "\n";
  // A card that lost no points has no worst line, and the summary is then one line long.
  if (const Criterion* w = card.worst()) {
    out += "Worst: " + w->section + " " + w->name + ", " + w->value + " (limit " + w->limit + ")\n";
  }
  return out;
}

namespace {

std::string csvField(std::string_view text) {
  // The configuration lines need this, since "flaps down, wheels up" holds a comma. A quote inside
  // a quoted field is doubled.
  if (text.find_first_of(",\"\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The fields are views, some of them into temporary strings from whole(). Those live until the
// call's full expression ends, so the text must be copied into out here and no view kept.
void csvRow(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (const std::string_view f : fields) {
    if (!first) out += ',';
    out += csvField(f);
    first = false;
  }
  out += '\n';
}

}  // namespace

std::string cardCsv(const Card& card) {
  std::string out;
  csvRow(out, {"section", "criterion", "value", "limit", "verdict", "points", "weight"});
  csvRow(out, {"card", "score", whole(card.score), "0 to 100", "", whole(card.score), "100"});
  // Gate rows give the verdict as both value and verdict; the empty fields keep all rows at seven
  // columns.
  csvRow(out, {"1000 ft", "gate", card.upperVerdict, "", card.upperVerdict, "", ""});
  csvRow(out, {"500 ft", "gate", card.lowerVerdict, "", card.lowerVerdict, "", ""});
  if (card.missed) {
    const char* v = card.missedJustified ? "justified" : "unjustified";
    csvRow(out, {"missed", "verdict", v, "", v, "", ""});
  } else {
    csvRow(out, {"touchdown", "verdict", card.touchdownVerdict, "", card.touchdownVerdict, "", ""});
  }
  for (const Criterion& c : card.items) {
    csvRow(out, {c.section, c.name, c.value, c.limit, c.held ? "ok" : "FAIL", whole(c.points),
                 whole(c.weight)});
  }
  return out;
}

}  // namespace flightsim::card
