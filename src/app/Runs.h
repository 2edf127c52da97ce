#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/FlightFiles.h"
#include "app/Options.h"
#include "app/Output.h"
#include "autopilot/Approaches.h"
#include "hosts/TerminalHost.h"
#include "recorder/RecordingConsole.h"
#include "state/Ending.h"

namespace flightsim::app {

// The whole program: the options, the run they ask for, its exit status.
int runCommand(int argc, const char* const* argv, const Environment& env);

// Each way to run, with its exit status.
int runPlay(const Options& options, const Environment& env);
int runDemo(const Options& options, const Environment& env);
int runPractice(const Options& options, const Environment& env);
int runReplay(const Options& options, const Environment& env);
int runLogbook(const Options& options, const Environment& env);
int runDebrief(const Options& options, const Environment& env);
int runCard(const Options& options, const Environment& env);

// After a flight on the terminal, once the terminal is given back: the
// score and the worst item of the card of the flight recorded in file, on
// standard output; nothing when it has none (or cannot be read).
void sayCard(const std::filesystem::path& file);

// The card's score of the flight file at path, re-flown; nothing when it
// has no card or cannot be read.
std::optional<int> cardScoreOf(const std::filesystem::path& path);

// The terminal to play on (the raw console byte stream with vt52); nothing,
// with the reason, when there is none.
std::unique_ptr<TerminalHost> openTerminal(bool vt52, double pace, std::string& error);

// A seed that differs from run to run.
std::uint64_t freshSeed();

// What a new flight on the terminal starts from: where it is recorded, its
// seed and pace, and the terminal, taken last, once the rest is settled.
struct TerminalFlight {
  RecordTarget target;
  std::uint64_t seed = 0;
  double pace = defaultPace;
  // The console's byte stream on standard output: nothing may follow it.
  bool vt52 = false;
  std::unique_ptr<TerminalHost> host;
};

// The approach a demo or a practice start flies to; nothing, with its
// message said, when the frequency has none.
std::optional<autopilot::ApproachChart> approachChart(const Options& options);

// Nothing, with its message said and status set, when the options cannot
// be recorded (2) or there is no terminal (1).
std::optional<TerminalFlight> takeTerminal(const Options& options, const Environment& env,
                                           int& status);

// Flies the recorded flight to its end, as flyOnTerminal, then says (after
// the terminal is given back) what went wrong with its recording.
int flyRecorded(TerminalFlight& flight, RecordingConsole& rec);

// Flies the game on the host, through rec (the console the game calls),
// records its end and gives the terminal back; the exit status. ending, when
// given, gets how the run ended (nothing after a failure of the program).
int flyOnTerminal(TerminalHost& host, RecordingConsole& rec, std::uint64_t seed,
                  std::optional<Ending>* ending = nullptr);

}  // namespace flightsim::app
