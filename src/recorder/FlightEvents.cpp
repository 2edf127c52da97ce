/*
 * Writes events as lines, checks the order they come in and plays a read Flight back as one
 * sequence. FlightEventsOf::next merges the flight's lists and single events, and eventLine gives
 * the text of one event. EventOrder remembers what was taken last: a caller asks refusal first and
 * calls take only when the answer was empty, since take checks nothing. All of it leans on the
 * numeric order of EventKind, which indexes eventWords and settles ties within a pass.
 */
#include "recorder/FlightEvents.h"

#include <optional>

namespace flightsim {

// The default for a source that has no errors to report; the string is static so that the returned
// reference stays valid.
const std::string& FlightEvents::error() const {
  static const std::string none;
  return none;
}

std::string eventLine(const FlightEvent& e) {
  std::string out(eventWord(e.kind));
  out += ' ';
  appendUnsigned(out, e.pass);
  switch (e.kind) {
    case EventKind::takeover:
      break;
    case EventKind::key:
      out += ' ';
      out += e.key;
      break;
    case EventKind::answer:
      out += ' ';
      out += answerKindName(e.answer.kind);
      out += ' ';
      // The value decides, not the text: an answer without a value is written as "cancel" whatever
      // its text holds.
      out += e.answer.value ? std::string_view(e.answer.text) : std::string_view("cancel");
      break;
    case EventKind::capture:
      out += ' ';
      appendFloat(out, e.frequency);
      break;
    case EventKind::touchdown:
      out += ' ';
      appendFloat(out, e.along);
      out += ' ';
      appendFloat(out, e.cross);
      break;
    case EventKind::clock:
      out += ' ';
      appendFloat(out, e.seconds);
      break;
    case EventKind::score:
      out += ' ';
      // The score must not be negative, as the cast would turn it into a huge number.
      appendUnsigned(out, static_cast<std::uint64_t>(e.score));
      break;
    case EventKind::end:
      out += ' ';
      out += endingWords(e.ending);
      break;
  }
  out += '\n';
  return out;
}

namespace {

std::string quotedWord(EventKind kind) {
  std::string out = "\"";
  out += eventWord(kind);
  return out + '"';
}

}  // namespace

std::string EventOrder::refusal(EventKind kind, std::uint64_t pass) const {
  // The pass plays no part here: after a clock at pass 900, a key at pass 905 is refused although
  // its pass is higher, while a score goes on to the checks below.
  if (closed_ && kind <= closedKind_) {
    return quotedWord(kind) + " after " + quotedWord(closedKind_) +
           ": only the clock, the score and the end come after the run is over";
  }
  if (!any_) return {};
  if (pass < lastPass_) {
    std::string why = "pass ";
    appendUnsigned(why, pass);
    why += " after pass ";
    appendUnsigned(why, lastPass_);
    return why + ": the passes go backwards";
  }
  // Within one pass the kind must rise: after a key in pass 40 an answer may follow, but a second
  // key or a takeover may not.
  if (pass == lastPass_ && kind <= lastKind_) {
    std::string why = kind == lastKind_ ? "a second " + quotedWord(kind)
                                        : quotedWord(kind) + " after " + quotedWord(lastKind_);
    why += " in pass ";
    appendUnsigned(why, pass);
    return why + " (out of order)";
  }
  return {};
}

void EventOrder::take(EventKind kind, std::uint64_t pass) {
  any_ = true;
  lastPass_ = pass;
  lastKind_ = kind;
  // closedKind_ moves on with each closing event, so once the score is in, a clock or a second
  // score is refused.
  if (kind == EventKind::touchdown || kind == EventKind::clock || kind == EventKind::score) {
    closed_ = true;
    closedKind_ = kind;
  }
}

// Compares only the head of each list, so the lists must be in pass order already. The single
// event_ is reused on each call: fields of other kinds keep what an earlier event left in them.
const FlightEvent* FlightEventsOf::next() {
  const Flight& f = flight_;
  // The candidate of each kind, the earliest (by pass, then kind) wins.
  std::optional<std::uint64_t> at[eventWords.size()];
  if (takeover_ < f.takeovers.size()) at[0] = f.takeovers[takeover_];
  if (key_ < f.keys.size()) at[1] = f.keys[key_].pass;
  if (answer_ < f.answers.size()) at[2] = f.answers[answer_].pass;
  // The slots of at follow EventKind, while given_ starts at capture and so runs three behind.
  if (f.capture && !given_[0]) at[3] = f.capture->pass;
  if (f.touchdown && !given_[1]) at[4] = f.touchdown->pass;
  if (f.clock && !given_[2]) at[5] = f.clock->pass;
  if (f.score && !given_[3]) at[6] = f.score->pass;
  if (f.end && !given_[4]) at[7] = f.end->pass;
  std::size_t best = eventWords.size();
  // The strict comparison leaves a tie to the lower kind: with a takeover and a key at 50 and a
  // capture at 49, the order is capture, takeover, key.
  for (std::size_t i = 0; i < eventWords.size(); ++i)
    if (at[i] && (best == eventWords.size() || *at[i] < *at[best])) best = i;
  if (best == eventWords.size()) return nullptr;
  FlightEvent& e = event_;
  e.kind = static_cast<EventKind>(best);
  e.pass = *at[best];
  switch (e.kind) {
    case EventKind::takeover:
      ++takeover_;
      break;
    case EventKind::key:
      e.key = f.keys[key_++].key;
      break;
    case EventKind::answer:
      e.answer = f.answers[answer_++];
      break;
    case EventKind::capture:
      e.frequency = f.capture->frequency;
      given_[0] = true;
      break;
    case EventKind::touchdown:
      e.along = f.touchdown->along;
      e.cross = f.touchdown->cross;
      given_[1] = true;
      break;
    case EventKind::clock:
      e.seconds = f.clock->seconds;
      given_[2] = true;
      break;
    case EventKind::score:
      e.score = f.score->score;
      given_[3] = true;
      break;
    case EventKind::end:
      e.ending = f.end->ending;
      given_[4] = true;
      break;
  }
  return &e;
}

}  // namespace flightsim
