#include "hosts/CursesConsole.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string_view>

#include "hosts/ScreenText.h"
#include "terminal/CellText.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace flightsim {
namespace {

// A cell's byte as curses draws it: box glyphs through the terminal's line
// set, printable ASCII as it is.
chtype glyph(std::uint8_t ch) {
  if (const BoxGlyph* g = boxGlyph(ch)) return NCURSES_ACS(g->lineDrawing);
  return ch >= 32 && ch < 127 ? static_cast<chtype>(ch) : static_cast<chtype>('?');
}

bool utf8Locale() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// A string capability of the terminal in use, nullptr where it has none.
const char* capability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  return s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

// Ctrl-S and Ctrl-Q are only keys here: with output flow control on, Ctrl-S
// would freeze every write, and with it the answer to a signal.
void outputFlowControlOff(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON);
  ::tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

std::vector<std::string> CursesConsole::enlargeRequest(int columns, int lines) {
  const std::string text = "Please enlarge the terminal to at least 80x24 (it is now " +
                           std::to_string(columns) + "x" + std::to_string(lines) + ").";
  // Broken at blanks only, so that no number or word is cut; a word wider
  // than the terminal is cut as it must be.
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> out;
  std::string row;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t blank = rest.find(' ');
    std::string_view word = rest.substr(0, blank);
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
    while (!word.empty()) {
      if (!row.empty() && row.size() + 1 + word.size() > width) {
        out.push_back(row);
        row.clear();
      }
      if (!row.empty()) row += ' ';
      const std::size_t take = std::min(word.size(), width - row.size());
      row += word.substr(0, take);
      word.remove_prefix(take);
      if (!word.empty()) {
        out.push_back(row);
        row.clear();
      }
    }
  }
  if (!row.empty()) out.push_back(row);
  return out;
}

std::unique_ptr<CursesConsole> CursesConsole::open(std::FILE* out, std::FILE* in, double pace,
                                                   std::string& error) {
  std::setlocale(LC_ALL, "");
  std::unique_ptr<CursesConsole> host(new CursesConsole(out, in, pace));
  if (host->stopped()) {
    error = "cannot watch for signals";
    return nullptr;
  }
  // The signal handlers are in place first, so ncurses keeps its own out.
  host->term_ = newterm(nullptr, out, in);
  if (host->term_ == nullptr) {
    const char* term = std::getenv("TERM");
    error = std::string("cannot use the terminal (TERM=") + (term ? term : "") + ")";
    host->closed_ = true;
    return nullptr;
  }
  set_term(host->term_);
  // Without cursor addressing the picture cannot be drawn at all.
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    const char* term = std::getenv("TERM");
    error = std::string("the terminal (TERM=") + (term ? term : "") + ") cannot place the cursor";
    host->close(false);
    return nullptr;
  }
  cbreak();
  noecho();
  nonl();
  outputFlowControlOff(fileno(out));
  // Taken as the program's modes, so that they come back after a stop;
  // endwin gives back the shell's, flow control and all.
  def_prog_mode();
  intrflush(stdscr, FALSE);
  // A refresh must never stop half way because a key is waiting.
  typeahead(-1);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  host->resized();
  return host;
}

CursesConsole::CursesConsole(std::FILE* out, std::FILE* in, double pace)
    : TerminalHost(fileno(in), pace), out_(out) {}

CursesConsole::~CursesConsole() {
  close(false);
}

void CursesConsole::close(bool afterReport) {
  if (closed_) return;
  closed_ = true;
  curs_set(1);
  endwin();
  if (afterReport) {
    // The report stays readable in the shell, in reverse video where the
    // console showed it, as far as this terminal can show that.
    const ReverseVideo video = chooseReverseVideo(capability("rev"), capability("sgr0"),
                                                  capability("smso"), capability("rmso"));
    const std::string text = finalText(screen_, utf8Locale(), video);
    std::fwrite(text.data(), 1, text.size(), out_);
  }
  std::fflush(out_);
  delscreen(term_);
  term_ = nullptr;
}

bool CursesConsole::fits() const {
  return LINES >= ScreenModel::rows && COLS >= ScreenModel::columns;
}

void CursesConsole::resized() {
  if (closed_) return;
  winsize ws{};
  if (::ioctl(fileno(out_), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  fullRedraw_ = true;
  requestShown_ = false;
}

void CursesConsole::leaveTerminal() {
  if (closed_) return;
  curs_set(1);
  endwin();
}

void CursesConsole::enterTerminal() {
  if (closed_) return;
  // The next refresh takes the terminal back from the shell's modes.
  if (!isendwin()) reset_prog_mode();
  cursorShown_ = -1;
  resized();
}

void CursesConsole::showRequest() {
  werase(stdscr);
  const std::vector<std::string> request = enlargeRequest(COLS, LINES);
  for (int r = 0; r < static_cast<int>(request.size()) && r < LINES; ++r)
    mvwaddnstr(stdscr, r, 0, request[r].c_str(), COLS);
  curs_set(0);
  cursorShown_ = -1;
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  requestShown_ = true;
}

void CursesConsole::drawCard(const Card& whole, int top, int left) {
  // Only what lies on the picture: a card wider or taller than it, or
  // beside it, is cut to it, and every row fits the buffer.
  const Card card = clippedToPicture(whole);
  chtype row[ScreenModel::columns + 1];
  for (int r = 0; r < static_cast<int>(card.rows.size()); ++r) {
    const std::string& text = card.rows[static_cast<std::size_t>(r)];
    const int width = static_cast<int>(text.size());
    for (int c = 0; c < width; ++c) row[c] = glyph(static_cast<std::uint8_t>(text[c]));
    row[width] = 0;
    mvwaddchnstr(stdscr, top + card.top + r, left + card.left, row, width);
    cardRows_.set(static_cast<std::size_t>(card.top + r));
  }
}

void CursesConsole::drawHint(int top, int left) {
  // Only a terminal with a row to spare under the picture shows it.
  if (top + ScreenModel::rows >= LINES || hintShown_ == hint()) return;
  mvwaddnstr(stdscr, top + ScreenModel::rows, left, hint().c_str(), ScreenModel::columns);
  hintShown_ = hint();
}

void CursesConsole::present() {
  if (closed_) return;
  // The game waits here until the picture fits.
  while (!fits()) {
    if (!requestShown_) showRequest();
    waitOnce(Clock::time_point::max(), Feed::drop);
    if (stopped() || closed_) return;
  }
  const int top = (LINES - ScreenModel::rows) / 2;
  const int left = (COLS - ScreenModel::columns) / 2;
  auto dirty = screen_.takeDirty();
  if (fullRedraw_ || requestShown_) {
    werase(stdscr);
    clearok(curscr, TRUE);
    dirty.set();
    hintShown_.clear();
    fullRedraw_ = false;
    requestShown_ = false;
  }
  // The rows a card covered come from the picture again.
  dirty |= cardRows_;
  cardRows_.reset();
  chtype row[ScreenModel::columns + 1];
  for (int r = 0; r < ScreenModel::rows; ++r) {
    if (!dirty[r]) continue;
    for (int c = 0; c < ScreenModel::columns; ++c) {
      const ScreenModel::Cell& cell = screen_.cell(r, c);
      row[c] = glyph(cell.ch) | (cell.reverse ? A_REVERSE : A_NORMAL);
    }
    row[ScreenModel::columns] = 0;
    mvwaddchnstr(stdscr, top + r, left, row, ScreenModel::columns);
  }
  if (const Card* c = card()) drawCard(*c, top, left);
  drawHint(top, left);
  wmove(stdscr, top + screen_.cursorRow(), left + screen_.cursorColumn());
  const int visible = screen_.cursorVisible() && card() == nullptr ? 1 : 0;
  if (visible != cursorShown_) {
    curs_set(visible);
    cursorShown_ = visible;
  }
  wrefresh(stdscr);
}

}  // namespace flightsim
