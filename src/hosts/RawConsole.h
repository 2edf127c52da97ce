#pragma once

#include <termios.h>

#include <chrono>
#include <memory>
#include <string>

#include "hosts/TerminalHost.h"

namespace flightsim {

// The console byte stream to an output unchanged, for a genuine VT52-style
// console; keys from the terminal in raw mode (the given input if it is one,
// else the controlling terminal). A broken output ends the run.
class RawConsole final : public TerminalHost {
 public:
  // How long the bytes that give the console back may wait for an output
  // that does not take them (a stopped reader, a stopped run).
  static constexpr std::chrono::milliseconds handBackWait{500};

  // The stream goes to outFd, keys come from inFd if it is a terminal.
  // nullptr with the reason when there is no terminal for the keys.
  static std::unique_ptr<RawConsole> open(int outFd, int inFd, double pace, std::string& error);
  ~RawConsole() override;

  // After a report the stream is written out whole, unless a signal or a
  // broken output stops that (interruption() then says which).
  void close(bool afterReport) override;

 private:
  RawConsole(int outFd, int keyFd, bool ownFd, double pace, const termios& saved);

  void present() override { flush(); }
  void forward(std::string_view bytes) override;
  void leaveTerminal() override;
  void enterTerminal() override;
  // A card goes out in the console's own bytes; the repaint from the
  // emulated screen takes it away.
  void cardChanged() override;
  // The console as the emulated screen has it again, before the shell gets it.
  void withoutCard();
  // Writes what is pending, waiting as long as the output needs, until the
  // run is stopped; what a stop leaves unsent stays pending.
  void flush();
  // Writes what is pending within limit at most, then drops the rest.
  void drain(std::chrono::milliseconds limit);
  void writeSome();

  int outFd_;
  bool ownFd_;
  termios saved_;
  termios raw_;
  std::string out_;
  std::size_t sent_ = 0;  // of out_
  bool outputBroken_ = false;
  bool flushing_ = false;
  bool closed_ = false;
  bool cardDrawn_ = false;
};

}  // namespace flightsim
