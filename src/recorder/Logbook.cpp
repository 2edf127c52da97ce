/*
 * Lists the recorded flights of a directory and turns them into text. readLogbook() reads each
 * file into an entry, damaged ones included, and sorts the entries newest first; markBest(),
 * logbookTotals() and lastFlight() rely on that order. keepApproach() and markBest() then change
 * the book in place, and logbookText() puts header, rows, totals and disagreements together. Rows
 * are built by column() and lastColumn() from shared widths, so that they line up with their
 * headings.
 */
#include "recorder/Logbook.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include "posix/Descriptor.h"
#include "recorder/Challenge.h"
#include "reports/ReportTitles.h"
#include "reports/TouchdownPosition.h"
#include "state/ExitStatus.h"

namespace flightsim {

namespace {

// A whole number of any size, without exponent.
void appendWhole(std::string& out, double v) {
  // Room for the largest double, which has 309 digits before the point. A fraction is rounded, not
  // cut.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
  out.append(buf, res.ptr);
}

void appendTwo(std::string& out, double v) {
  // Wants a whole number from 0: 9.7 would get its zero and then be rounded to 10, giving "010".
  if (v < 10) out += '0';
  appendWhole(out, v);
}

std::string dateText(const StartTime& t) {
  std::string s = formatStartTime(t);
  // "2026-12-01T16:03:22+01:00" as "2026-12-01 16:03:22", the time the
  // player's clock showed.
  s[10] = ' ';
  // Drops the offset from UTC as well.
  return s.substr(0, 19);
}

std::string startText(const FlightHeader& h) {
  if (isChallengeFlight(h)) return "challenge";
  std::string s(startPointName(h.start));
  // A flight from the briefing has not been given an approach at its start, so only the other
  // starting points show one.
  if (h.start != StartPoint::briefing) {
    s += ' ';
    appendFloat(s, h.approach);
  }
  return s;
}

// Uses the words known for the status; without any, the signal that the status stands for, and
// without that "stopped". A quit is the player's own choice and is not called interrupted. The
// status number is given in each case.
std::string interruptionText(int status) {
  std::string why(exitstatus::logbookWords(status));
  if (status == exitstatus::quit) {
    why += " (status ";
    appendUnsigned(why, static_cast<std::uint64_t>(status));
    return why + ")";
  }
  if (why.empty()) {
    if (const int signal = exitstatus::signalOf(status)) {
      why = "signal ";
      appendUnsigned(why, static_cast<std::uint64_t>(signal));
    } else {
      why = "stopped";
    }
  }
  std::string s = "interrupted: " + why + " (status ";
  appendUnsigned(s, static_cast<std::uint64_t>(status));
  return s + ")";
}

// The touchdown point as the report gives it: whole feet (INT, then the
// magnitude), short of or inside the runway, right or left of the centre
// line.
std::string touchdownText(const TouchdownEvent& t) {
  const TouchdownPosition p = touchdownPosition(t.along, t.cross);
  std::string s = "touchdown ";
  appendWhole(s, static_cast<double>(p.alongFeet));
  s += p.shortOfRunway ? " ft short, " : " ft inside, ";
  appendWhole(s, static_cast<double>(p.crossFeet));
  s += p.rightOfCentre ? " ft right" : " ft left";
  return s;
}

// Whole seconds as H:MM:SS.
std::string durationText(double t) {
  // Cut to whole seconds first, as appendWhole() rounds and 59.9 would show as 60. Negative times
  // and NaN become 0. For 3725.9: 3725 / 3600 gives 1 hour, the remaining 125 / 60 gives 2
  // minutes, and 5 seconds are left: "1:02:05".
  t = t > 0 ? std::floor(t) : 0;
  std::string s;
  appendWhole(s, std::floor(t / 3600));
  s += ':';
  appendTwo(s, std::floor(std::fmod(t, 3600) / 60));
  s += ':';
  appendTwo(s, std::fmod(t, 60));
  return s;
}

// The columns of a row: when, from where, taken over, the player's time,
// the autopilot's, and how it ended (the rest of 80 columns).
constexpr std::size_t startedWidth = 16;
constexpr std::size_t startWidth = 11;
constexpr std::size_t overWidth = 4;
constexpr std::size_t timeWidth = 7;
constexpr std::size_t scoreWidth = 5;
// The six columns take 50 and the five gaps between them 10; after one more gap, 18 are left for
// how the flight ended.
constexpr std::size_t rowWidth = 80;

// Text padded with blanks to width (or cut to it, ending in "...").
void column(std::string& row, std::string_view text, std::size_t width, bool right = false) {
  // The gap goes before each column but the first. The width must be at least 3 for the cut to
  // work, and it counts bytes, not characters.
  if (!row.empty()) row += "  ";
  if (text.size() > width) {
    row.append(text.substr(0, width - 3));
    row += "...";
    return;
  }
  if (right) row.append(width - text.size(), ' ');
  row.append(text);
  if (!right) row.append(width - text.size(), ' ');
}

// The rest of the row, cut to fit.
void lastColumn(std::string& row, std::string_view text) {
  row += "  ";
  // A damaged row has only its date in front, so the reason gets 80 - 18 = 62. A row that is
  // already full leaves no room, and the subtraction must not wrap below 0.
  const std::size_t room = rowWidth > row.size() ? rowWidth - row.size() : 0;
  if (text.size() <= room) {
    row.append(text);
  } else if (room >= 3) {
    row.append(text.substr(0, room - 3));
    row += "...";
  }
}

// The picture and the table a debrief writes beside its flight file by
// default: no flight files, and no damage either.
bool isDebriefOutput(std::string_view name) {
  return name.ends_with(".svg") || name.ends_with(".csv");
}

std::optional<std::int64_t> creationTime(int dirFd, const char* name) {
  // Not every file system keeps a creation time; the returned mask tells whether the field was
  // filled. A symbolic link gives its own time, not its target's.
  struct statx st {};
  if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0 ||
      (st.stx_mask & STATX_BTIME) == 0)
    return std::nullopt;
  // One number in nanoseconds, so that files made within the same second can still be ordered.
  return static_cast<std::int64_t>(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
}

// The number a clash of names gave a file ("...-seed7-2.flight": 2), 1 for
// the first of its name.
std::uint64_t clashNumber(std::string_view name) {
  if (!name.ends_with(".flight")) return 1;
  name.remove_suffix(7);
  const auto dash = name.rfind('-');
  // In "...-seed7.flight" the last dash is the one before "seed7", so no "-seed" comes ahead of it
  // and the number is 1. In "...-seed7-2.flight" it does, and the "2" after the last dash is
  // parsed.
  if (dash == std::string_view::npos ||
      name.substr(0, dash).rfind("-seed") == std::string_view::npos)
    return 1;
  const std::string_view digits = name.substr(dash + 1);
  if (digits.starts_with("seed")) return 1;
  return parseUnsigned(digits).value_or(1);
}

void field(std::string& line, std::string_view text) {
  // An empty text adds no gap either.
  if (text.empty()) return;
  if (!line.empty()) line += "  ";
  line += text;
}

}  // namespace

std::string endingText(const Ending& e) {
  if (e.kind == Ending::Kind::interrupted) return interruptionText(e.code);
  return std::string(endingTitle(e));
}

std::string endText(const Flight& f) {
  // The recording stopped without an end line. Pass 0 means that no pass was recorded, so there is
  // none to name.
  if (!f.end) {
    std::string s = "no end recorded";
    if (f.lastPass == 0) return s;
    s += " (the file stops at pass ";
    appendUnsigned(s, f.lastPass);
    return s + ")";
  }
  return endingText(f.end->ending);
}

// Splits the flight time between player and autopilot in whole seconds that add up to the total.
// Without a clock line nothing can be told.
std::optional<FlightTimes> flightTimes(const Flight& f) {
  if (!f.clock) return std::nullopt;
  const double clock = static_cast<double>(f.clock->seconds);
  const double total = std::max(0.0, std::floor(clock - static_cast<double>(clockAtDeparture)));
  // Nobody took over: a demo was flown by the autopilot throughout, any other flight by the
  // player.
  if (f.takeoverCount == 0) {
    if (f.header.start == StartPoint::demo) return FlightTimes{0, total};
    return FlightTimes{total, 0};
  }
  // The player's from the last take-over to the end; the passes' time
  // tells the departure's from the flight phase's.
  const auto end = static_cast<double>(f.clock->pass);
  const auto from = static_cast<double>(f.lastTakeover);
  const double atFlight = static_cast<double>(clockAtFlightPhase);
  const double flightStep = static_cast<double>(flightClockStep);
  const double departureStep = static_cast<double>(departureClockStep);
  double player;
  // Counts back from the last pass. With a flight step of 2 seconds, say, a clock 20 seconds into
  // the flight phase and the end at pass 100, there are 10 flight passes, the first being 91. A
  // take-over at 95 gives 2 * (100 - 95 + 1) = 12 seconds; one at 80 gives the 20 seconds plus 11
  // departure steps.
  if (clock >= atFlight) {
    const double flightPasses = std::round((clock - atFlight) / flightStep);
    const double firstFlightPass = end - flightPasses + 1;
    player = from >= firstFlightPass
                 ? flightStep * (end - from + 1)
                 : (clock - atFlight) + departureStep * (firstFlightPass - from);
  } else {
    // The flight phase was not reached, so each pass counts as a departure step.
    player = departureStep * (end - from + 1);
  }
  // Only the player's part is rounded down and the autopilot gets the rest: of 100 seconds, 33.7
  // become 33 and 67.
  player = std::floor(std::clamp(player, 0.0, total));
  return FlightTimes{player, total - player};
}

// The columns here must keep the order, widths and alignment of those in logbookLine().
std::string logbookHeader() {
  std::string row;
  column(row, "STARTED", startedWidth);
  column(row, "START", startWidth);
  column(row, "OVER", overWidth);
  column(row, "YOURS", timeWidth, true);
  column(row, "AUTO", timeWidth, true);
  column(row, "SCORE", scoreWidth, true);
  lastColumn(row, "ENDED");
  return row;
}

std::string logbookLine(const LogbookEntry& entry) {
  const ReadResult& r = entry.read;
  std::string row;
  // The header may have been read although the flight was not, so a damaged file can still show
  // its date.
  const std::optional<StartTime> date = r.header ? r.header->date : std::nullopt;
  // Cut here to "2026-12-01 16:03", without the seconds; column() would put "..." at the end
  // instead.
  column(row, date ? dateText(*date).substr(0, startedWidth) : "(no date)", startedWidth);
  // A damaged file has no other columns: the reason takes the rest of the row.
  if (!r.flight) {
    std::string damage = "DAMAGED: ";
    if (r.errorLine > 0) {
      damage += "line ";
      appendUnsigned(damage, r.errorLine);
      damage += ": ";
    }
    lastColumn(row, damage + r.reason);
    return row;
  }
  const Flight& f = *r.flight;
  column(row, startText(f.header), startWidth);
  column(row, f.takeoverCount > 0 ? "yes" : "", overWidth);
  const std::optional<FlightTimes> times = flightTimes(f);
  // No clock and a share of 0 seconds both show as "-".
  const auto time = [&](double t) { return times && t > 0 ? durationText(t) : "-"; };
  column(row, time(times ? times->player : 0), timeWidth, true);
  column(row, time(times ? times->autopilot : 0), timeWidth, true);
  std::string score = "-";
  if (entry.score) {
    score.clear();
    appendWhole(score, *entry.score);
    // '!' marks a score that differs from the recorded one, '*' the best of its approach. The
    // longest case, "100!*", just fills the column.
    if (entry.disagrees) score += '!';
    if (entry.best) score += '*';
  }
  column(row, score, scoreWidth, true);
  lastColumn(row, r.torn ? endText(f) + " (cut short)" : endText(f));
  return row;
}

std::string logbookDetails(const LogbookEntry& entry) {
  const ReadResult& r = entry.read;
  std::string line = "  " + shown(entry.name);
  if (r.header) {
    std::string seed = "seed ";
    appendUnsigned(seed, r.header->seed);
    field(line, seed);
  }
  // For a damaged file the name and, where the header was read, the seed are all there is.
  if (!r.flight) return line;
  const Flight& f = *r.flight;
  if (f.takeoverCount > 0) {
    std::string over = "taken over at pass ";
    appendUnsigned(over, f.lastTakeover);
    field(line, over);
  }
  if (f.capture) {
    std::string approach = "approach ";
    appendFloat(approach, f.capture->frequency);
    field(line, approach);
  }
  if (f.touchdown) field(line, touchdownText(*f.touchdown));
  field(line, endText(f));
  return line;
}

// Sort order for the logbook, newest first. Flights with a date come before those without one,
// which are sorted by name from A on.
bool newerFlight(const LogbookEntry& a, const LogbookEntry& b) {
  const auto when = [](const LogbookEntry& e) -> std::optional<std::int64_t> {
    if (!e.read.header || !e.read.header->date) return std::nullopt;
    return e.read.header->date->epochSeconds();
  };
  const auto wa = when(a);
  const auto wb = when(b);
  if (wa.has_value() != wb.has_value()) return wa.has_value();
  if (!wa) return a.name < b.name;
  if (*wa != *wb) return *wa > *wb;
  // Within one second the name tells nothing of the order: the file made
  // later is the flight begun later.
  if (a.created && b.created && *a.created != *b.created) return *a.created > *b.created;
  const std::uint64_t ca = clashNumber(a.name);
  const std::uint64_t cb = clashNumber(b.name);
  // Compared as numbers: as text, the tenth file of a name would come before the ninth.
  if (ca != cb) return ca > cb;
  return a.name > b.name;
}

Logbook readLogbook(const std::filesystem::path& dir, std::string_view programVersion,
                    StartRule startRule, ScoreRule scoreRule, bool verify) {
  Logbook book;
  book.directory = dir;
  Descriptor fd = openHigh(AT_FDCWD, dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (!fd) {
    // A directory that does not exist yet means no flights so far, which is no error.
    if (errno != ENOENT) {
      book.error = "cannot list the flights in " + shown(dir) + ": " + errnoText(errno);
    }
    return book;
  }
  DIR* listing = ::fdopendir(fd.get());
  if (listing == nullptr) {
    book.error = "cannot list the flights in " + shown(dir) + ": " + errnoText(errno);
    return book;
  }
  // Only now: when fdopendir() fails it does not take the descriptor, which then still belongs to
  // fd.
  fd.release();  // the listing owns it now
  std::vector<std::string> names;
  for (;;) {
    // readdir() returns null both at the end and on an error and leaves errno alone at the end, so
    // it has to be cleared before each call to tell the two apart.
    errno = 0;
    const dirent* e = ::readdir(listing);
    if (e == nullptr) break;
    // Hidden names are left out: "." and "..", and the file a replacing writer keeps until it
    // takes its place.
    if (e->d_name[0] == '.' || isDebriefOutput(e->d_name)) continue;
    names.emplace_back(e->d_name);
  }
  if (errno != 0) {
    // The names read before the error are still listed, so a book can have both entries and an
    // error.
    book.error = "cannot list the flights in " + shown(dir) + ": " + errnoText(errno);
  }
  ReadOptions options;
  options.programVersion = programVersion;
  options.keepInputs = false;
  options.startRule = startRule;
  book.entries.reserve(names.size());
  for (std::string& name : names) {
    LogbookEntry entry;
    // Opened relative to the directory that was listed, even if its path leads elsewhere by now.
    // The listing must therefore stay open until the loop is done.
    entry.read = readFlightFileAt(::dirfd(listing), name.c_str(), shown(name), options);
    entry.created = creationTime(::dirfd(listing), name.c_str());
    // Only a flight that reached an approach has a card.
    if (entry.read.flight && entry.read.flight->score) {
      entry.recorded = entry.read.flight->score->score;
      entry.score = entry.recorded;
    }
    // A flight is scored by the rule only when it has a capture, and when either its file holds no
    // score or verify asks for a check. The result then stands in for the recorded score.
    if (scoreRule && entry.read.flight && entry.read.flight->capture &&
        (verify || !entry.recorded)) {
      entry.score = scoreRule(dir / name);
    }
    // Where the rule was not run, score still equals recorded and nothing disagrees.
    if (verify && entry.recorded) entry.disagrees = entry.score != entry.recorded;
    // Moved last, as the calls above still need the name.
    entry.name = std::move(name);
    book.entries.push_back(std::move(entry));
  }
  ::closedir(listing);
  std::sort(book.entries.begin(), book.entries.end(), newerFlight);
  return book;
}

namespace {

std::optional<float> approachOf(const LogbookEntry& e) {
  if (!e.read.flight || !e.read.flight->capture) return std::nullopt;
  return e.read.flight->capture->frequency;
}

}  // namespace

void keepApproach(Logbook& book, float freq) {
  // Compares exactly, so freq must be the same float as the one read from the file. Entries
  // without a capture hold no value, which differs from any freq, and go too.
  std::erase_if(book.entries, [freq](const LogbookEntry& e) { return approachOf(e) != freq; });
}

void markBest(Logbook& book) {
  // Newest first: the first of the best scores is the newest.
  for (LogbookEntry& e : book.entries) {
    e.best = false;
    if (!e.score) continue;
    bool better = true;
    // Entries ahead of e are newer and beat it with an equal score; the loop below lets any entry
    // beat it with a higher one. With 70, 80, 80 from the newest on, only the first 80 is marked.
    // Flights without a capture are compared among themselves.
    for (const LogbookEntry& o : book.entries) {
      if (&o == &e) break;
      if (o.score && approachOf(o) == approachOf(e) && *o.score >= *e.score) better = false;
    }
    for (const LogbookEntry& o : book.entries) {
      if (o.score && approachOf(o) == approachOf(e) && *o.score > *e.score) better = false;
    }
    e.best = better;
  }
}

std::string logbookTotals(const Logbook& book) {
  std::size_t flights = 0, damaged = 0, landings = 0;
  double seconds = 0;
  struct Approach {
    float freq;
    int attempts = 0;
    std::optional<int> best, last;
  };
  std::vector<Approach> approaches;
  // Oldest first, so that the last score is the newest flight's.
  for (auto it = book.entries.rbegin(); it != book.entries.rend(); ++it) {
    const LogbookEntry& e = *it;
    // Damaged files are counted apart and add nothing to the other totals.
    if (!e.read.flight) {
      ++damaged;
      continue;
    }
    ++flights;
    const Flight& f = *e.read.flight;
    if (f.end && f.end->ending == Ending::outcome(0)) ++landings;
    // The two shares add up to the whole flight time; a flight without a clock line adds none.
    if (const std::optional<FlightTimes> t = flightTimes(f)) seconds += t->player + t->autopilot;
    const std::optional<float> freq = approachOf(e);
    if (!freq) continue;
    auto a = std::find_if(approaches.begin(), approaches.end(),
                          [&](const Approach& x) { return x.freq == *freq; });
    if (a == approaches.end())
      a = approaches.insert(approaches.end(), Approach{*freq, 0, std::nullopt, std::nullopt});
    // Counts a flight without a score as well, but such a flight leaves best and last as they are:
    // last is the newest score, not the newest attempt.
    ++a->attempts;
    if (e.score) {
      a->last = e.score;
      if (!a->best || *e.score > *a->best) a->best = e.score;
    }
  }
  std::string out = "Totals: ";
  appendUnsigned(out, flights);
  out += flights == 1 ? " flight" : " flights";
  if (damaged > 0) {
    out += " (and ";
    appendUnsigned(out, damaged);
    out += " damaged)";
  }
  out += ", ";
  appendUnsigned(out, landings);
  out += landings == 1 ? " landing" : " landings";
  out += ", flight time " + durationText(seconds) + "\n";
  // The daily challenges apart, newest first: the day, the seed that day
  // flew and the score, to compare with friends who flew it.
  std::string challenges;
  for (const LogbookEntry& e : book.entries) {
    // Relies on a challenge header having a date, which the row below takes without a check.
    if (!e.read.flight || !isChallengeFlight(e.read.flight->header)) continue;
    const FlightHeader& h = e.read.flight->header;
    std::string row;
    column(row, dateText(*h.date).substr(0, 10), 10);
    std::string seed;
    appendUnsigned(seed, h.seed);
    // Wide enough for the largest 64-bit number, which has 20 digits.
    column(row, seed, 20, true);
    std::string score = "-";
    if (e.score) {
      score.clear();
      appendWhole(score, *e.score);
    }
    column(row, score, scoreWidth, true);
    challenges += row + "\n";
  }
  // The heading appears only when there is a challenge to list.
  if (!challenges.empty()) {
    std::string head;
    column(head, "CHALLENGE", 10);
    column(head, "SEED", 20, true);
    column(head, "SCORE", scoreWidth, true);
    out += head + "\n" + challenges;
  }
  if (approaches.empty()) return out;
  std::sort(approaches.begin(), approaches.end(),
            [](const Approach& a, const Approach& b) { return a.freq < b.freq; });
  // Spaced by hand to match the columns below: 8, 8, 5 and 5 wide with gaps of two.
  out += "APPROACH  ATTEMPTS   BEST   LAST\n";
  for (const Approach& a : approaches) {
    std::string row;
    std::string freq;
    appendFloat(freq, a.freq);
    column(row, freq, 8);
    std::string n;
    appendWhole(n, a.attempts);
    column(row, n, 8, true);
    const auto score = [](const std::optional<int>& v) {
      std::string t = "-";
      if (v) {
        t.clear();
        appendWhole(t, *v);
      }
      return t;
    };
    column(row, score(a.best), scoreWidth, true);
    column(row, score(a.last), scoreWidth, true);
    out += row + "\n";
  }
  return out;
}

// Puts the whole listing together, with a line of details under each row in the long form. It does
// not look at book.error, so that is left to the caller.
std::string logbookText(const Logbook& book, bool longForm) {
  if (book.entries.empty()) return "No flights recorded in " + shown(book.directory) + ".\n";
  std::string out = "Flights recorded in " + shown(book.directory) + ", newest first:\n";
  out += logbookHeader() + '\n';
  for (const LogbookEntry& e : book.entries) {
    out += logbookLine(e) + '\n';
    if (longForm) out += logbookDetails(e) + '\n';
  }
  out += logbookTotals(book);
  for (const LogbookEntry& e : book.entries) {
    // Spelled out after the totals, because a row can only hold a mark, and shows just "-" when
    // the flight turns out to have no card.
    if (!e.disagrees) continue;
    std::string line = "DISAGREES: " + shown(e.name) + ": its score line says ";
    appendWhole(line, *e.recorded);
    line += ", it flies ";
    if (e.score) {
      appendWhole(line, *e.score);
    } else {
      line += "no card";
    }
    out += line + "\n";
  }
  return out;
}

// Returns the path of the newest entry, or an empty path with error set. Damaged files count as
// entries too.
std::filesystem::path lastFlight(const std::filesystem::path& dir, std::string& error) {
  const Logbook book = readLogbook(dir);
  // An incomplete listing is given up even if it has entries, as the newest flight may be among
  // those not read.
  if (!book.error.empty()) {
    error = book.error;
    return {};
  }
  if (book.entries.empty()) {
    error = "no flights recorded in " + shown(dir);
    return {};
  }
  return dir / book.entries.front().name;
}

}  // namespace flightsim
