#pragma once

#include <bitset>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hosts/TerminalHost.h"

struct screen;

namespace flightsim {

// The emulated console drawn with ncurses: the 24x80 picture centred in the
// terminal, box glyphs through the terminal's line set, reverse video and
// the cursor as the console has them. Keys come raw from the input and are
// decoded by the host itself.
class CursesConsole final : public TerminalHost {
 public:
  // Takes over the terminal on out and in (TERM names its type); nullptr with
  // the reason when that cannot be done.
  static std::unique_ptr<CursesConsole> open(std::FILE* out, std::FILE* in, double pace,
                                             std::string& error);
  ~CursesConsole() override;

  void close(bool afterReport) override;

  // Draws the rows changed since the last update, the cursor and its
  // visibility, as one update of the terminal.
  void present() override;

  // The request shown while the terminal is smaller than the picture, in
  // rows that fit its width (broken between words down to 20 columns).
  static std::vector<std::string> enlargeRequest(int columns, int lines);

 private:
  CursesConsole(std::FILE* out, std::FILE* in, double pace);

  void leaveTerminal() override;
  void enterTerminal() override;
  void resized() override;
  bool fits() const;
  void showRequest();
  void drawCard(const Card& card, int top, int left);
  void drawHint(int top, int left);

  std::FILE* out_;
  struct screen* term_ = nullptr;
  bool closed_ = false;
  bool fullRedraw_ = true;
  bool requestShown_ = false;
  int cursorShown_ = -1;
  std::bitset<ScreenModel::rows> cardRows_;  // covered by the card drawn last
  std::string hintShown_;
};

}  // namespace flightsim
