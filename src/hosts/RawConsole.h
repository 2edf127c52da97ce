#pragma once

#include <termios.h>

#include <memory>
#include <string>

#include "hosts/TerminalHost.h"

namespace flightsim {

// The console byte stream to standard output unchanged, for a genuine
// VT52-style console; keys from the terminal in raw mode (standard input if
// it is one, else the controlling terminal). A broken output ends the run.
class RawConsole final : public TerminalHost {
 public:
  // Status after the output pipe broke.
  static constexpr int statusBrokenPipe = 141;

  // nullptr with the reason when there is no terminal for the keys.
  static std::unique_ptr<RawConsole> open(double pace, std::string& error);
  ~RawConsole() override;

  void close(bool afterReport) override;

 private:
  RawConsole(int keyFd, bool ownFd, double pace, const termios& saved);

  void present() override { flush(); }
  void forward(std::string_view bytes) override;
  void leaveTerminal() override;
  void enterTerminal() override;
  void flush();

  int keyFd_;
  bool ownFd_;
  termios saved_;
  termios raw_;
  std::string out_;
  std::size_t sent_ = 0;  // of out_, during a flush
  bool outputBroken_ = false;
  bool flushing_ = false;
  bool closed_ = false;
};

}  // namespace flightsim
