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

#include "recorder/Descriptor.h"
#include "reports/ReportTitles.h"
#include "reports/TouchdownPosition.h"

namespace flightsim {

namespace {

std::string shown(const std::filesystem::path& p) {
  return printable(p.native(), 200, true);
}

// A whole number of any size, without exponent.
void appendWhole(std::string& out, double v) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0);
  out.append(buf, res.ptr);
}

void appendTwo(std::string& out, double v) {
  if (v < 10) out += '0';
  appendWhole(out, v);
}

std::string dateText(const StartTime& t) {
  std::string s = formatStartTime(t);
  // "2026-12-01T16:03:22+01:00" as "2026-12-01 16:03:22", the time the
  // player's clock showed.
  s[10] = ' ';
  return s.substr(0, 19);
}

std::string startText(const FlightHeader& h) {
  std::string s(startPointName(h.start));
  if (h.start != StartPoint::briefing) {
    s += ' ';
    appendFloat(s, h.approach);
  }
  return s;
}

std::string interruptionText(int status) {
  if (status == quitStatus) return "quit by the player (status 3)";
  std::string why;
  switch (status - 128) {
    case 1:
      why = "hang-up or lost terminal";
      break;
    case 2:
      why = "Ctrl-C";
      break;
    case 3:
      why = "Ctrl-\\";
      break;
    case 13:
      why = "broken pipe";
      break;
    case 15:
      why = "terminated";
      break;
    default:
      if (status > 128) {
        why = "signal ";
        appendUnsigned(why, static_cast<std::uint64_t>(status - 128));
      } else {
        why = "stopped";
      }
      break;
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

// The simulated time since the clock was set at the end of the briefing.
std::string flownText(float clockSeconds) {
  double t = static_cast<double>(clockSeconds) - static_cast<double>(clockAtDeparture);
  t = t > 0 ? std::floor(t) : 0;
  std::string s = "flown ";
  appendWhole(s, std::floor(t / 3600));
  s += ':';
  appendTwo(s, std::floor(std::fmod(t, 3600) / 60));
  s += ':';
  appendTwo(s, std::fmod(t, 60));
  return s;
}

// The picture and the table a debrief writes beside its flight file by
// default: no flight files, and no damage either.
bool isDebriefOutput(std::string_view name) {
  return name.ends_with(".svg") || name.ends_with(".csv");
}

std::optional<std::int64_t> creationTime(int dirFd, const char* name) {
  struct statx st {};
  if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0 ||
      (st.stx_mask & STATX_BTIME) == 0)
    return std::nullopt;
  return static_cast<std::int64_t>(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec;
}

// The number a clash of names gave a file ("...-seed7-2.flight": 2), 1 for
// the first of its name.
std::uint64_t clashNumber(std::string_view name) {
  if (!name.ends_with(".flight")) return 1;
  name.remove_suffix(7);
  const auto dash = name.rfind('-');
  if (dash == std::string_view::npos ||
      name.substr(0, dash).rfind("-seed") == std::string_view::npos)
    return 1;
  const std::string_view digits = name.substr(dash + 1);
  if (digits.starts_with("seed")) return 1;
  return parseUnsigned(digits).value_or(1);
}

void field(std::string& line, std::string_view text) {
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
  if (!f.end) {
    std::string s = "no end recorded";
    if (f.lastPass == 0) return s;
    s += " (the file stops at pass ";
    appendUnsigned(s, f.lastPass);
    return s + ")";
  }
  return endingText(f.end->ending);
}

std::string logbookLine(const LogbookEntry& entry) {
  const ReadResult& r = entry.read;
  std::string line;
  const std::optional<StartTime> date = r.header ? r.header->date : std::nullopt;
  field(line, date ? dateText(*date) : "(no date)          ");
  if (r.header) {
    std::string seed = "seed ";
    appendUnsigned(seed, r.header->seed);
    field(line, seed);
  }
  if (!r.flight) {
    std::string damage = "DAMAGED: ";
    if (r.errorLine > 0) {
      damage += "line ";
      appendUnsigned(damage, r.errorLine);
      damage += ": ";
    }
    field(line, damage + r.reason);
  } else {
    const Flight& f = *r.flight;
    field(line, startText(f.header));
    if (f.capture) {
      std::string approach = "approach ";
      appendFloat(approach, f.capture->frequency);
      field(line, approach);
    }
    field(line, endText(f));
    if (f.touchdown) field(line, touchdownText(*f.touchdown));
    if (f.clock) field(line, flownText(f.clock->seconds));
    if (r.torn) field(line, "(cut short)");
  }
  field(line, printable(entry.name, 200, true));
  return line;
}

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
  if (ca != cb) return ca > cb;
  return a.name > b.name;
}

Logbook readLogbook(const std::filesystem::path& dir, std::string_view programVersion,
                    StartRule startRule) {
  Logbook book;
  book.directory = dir;
  Descriptor fd = openHigh(AT_FDCWD, dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (!fd) {
    if (errno != ENOENT) {
      book.error = "cannot list the flights in " + shown(dir) + ": " +
                   std::generic_category().message(errno);
    }
    return book;
  }
  DIR* listing = ::fdopendir(fd.get());
  if (listing == nullptr) {
    book.error =
        "cannot list the flights in " + shown(dir) + ": " + std::generic_category().message(errno);
    return book;
  }
  fd.release();  // the listing owns it now
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(listing);
    if (e == nullptr) break;
    if (e->d_name[0] == '.' || isDebriefOutput(e->d_name)) continue;
    names.emplace_back(e->d_name);
  }
  if (errno != 0) {
    book.error =
        "cannot list the flights in " + shown(dir) + ": " + std::generic_category().message(errno);
  }
  ReadOptions options;
  options.programVersion = programVersion;
  options.keepInputs = false;
  options.startRule = startRule;
  book.entries.reserve(names.size());
  for (std::string& name : names) {
    LogbookEntry entry;
    entry.read =
        readFlightFileAt(::dirfd(listing), name.c_str(), printable(name, 200, true), options);
    entry.created = creationTime(::dirfd(listing), name.c_str());
    entry.name = std::move(name);
    book.entries.push_back(std::move(entry));
  }
  ::closedir(listing);
  std::sort(book.entries.begin(), book.entries.end(), newerFlight);
  return book;
}

std::string logbookText(const Logbook& book) {
  if (book.entries.empty()) return "No flights recorded in " + shown(book.directory) + ".\n";
  std::string out = "Flights recorded in " + shown(book.directory) + ", newest first:\n";
  for (const LogbookEntry& e : book.entries) out += logbookLine(e) + '\n';
  return out;
}

std::filesystem::path lastFlight(const std::filesystem::path& dir, std::string& error) {
  const Logbook book = readLogbook(dir);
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
