#pragma once

#include <cstddef>
#include <string_view>

namespace flightsim {

// The program's constant blocks as one ordered source read item by item from
// its front: labelBlockA (29 labels), stripeGeometryBlock (28 numbers),
// labelBlockB (32 labels). Reading past the end yields empty labels and 0.
class ConstantData {
 public:
  std::string_view readLabel();
  float readNumber();
  void rewind() { pos_ = 0; }
  std::size_t position() const { return pos_; }

 private:
  std::size_t pos_ = 0;
};

}  // namespace flightsim
