#pragma once

#include <cstdint>

#include "controls/KeySource.h"
#include "recorder/Flight.h"

namespace flightsim {

// The keys and answers of a flight file, pass by pass, to its end line; a
// file cut short (no end line) flies to its last whole line. The flight must
// have been read with its inputs and outlive this.
class FileKeys final : public KeySource {
 public:
  explicit FileKeys(const Flight& flight);

  bool flies(std::uint64_t pass, const ScreenModel&) override { return pass <= lastPass_; }
  std::string key(std::uint64_t pass) override { return flight_.keyAt(pass); }
  SourceAnswer answer(std::uint64_t pass, std::string_view prompt) override;
  int stoppedBy(std::uint64_t pass) const override;

  // The last pass the file flies.
  std::uint64_t lastPass() const { return lastPass_; }
  // The file ends without its end line: the recording was cut short.
  bool cutShort() const { return !flight_.end; }

 private:
  const Flight& flight_;
  std::uint64_t lastPass_;
};

}  // namespace flightsim
