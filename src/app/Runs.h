#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/Output.h"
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
int runLogbook(const Environment& env);
int runDebrief(const Options& options, const Environment& env);

// The terminal to play on (the raw console byte stream with vt52); nothing,
// with the reason, when there is none.
std::unique_ptr<TerminalHost> openTerminal(bool vt52, double pace, std::string& error);

// A seed that differs from run to run.
std::uint64_t freshSeed();

// Flies the game on the host, through rec (the console the game calls),
// records its end and gives the terminal back; the exit status. ending, when
// given, gets how the run ended (nothing after a failure of the program).
int flyOnTerminal(TerminalHost& host, RecordingConsole& rec, std::uint64_t seed,
                  std::optional<Ending>* ending = nullptr);

}  // namespace flightsim::app
