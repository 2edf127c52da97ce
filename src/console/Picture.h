#pragma once

#include <string>
#include <string_view>

namespace flightsim {

// A number rendered with a picture. The panel's pictures are a few
// characters wide and render into the field's own buffer, with no allocation;
// a picture wider than the buffer (its padding is as wide as the picture)
// renders into a string instead. The digits alone always fit: the largest
// float has 39 digits, 51 characters with its commas.
struct RenderedField {
  char text[64];
  int length = 0;
  std::string wide;
  std::string_view view() const {
    if (!wide.empty()) return wide;
    return {text, static_cast<std::size_t>(length)};
  }
};

// The value as the picture shows it ("######", "##,###", "+###", "##.#",
// ...), padded to the picture's width, or whole after a "%" when wider.
RenderedField renderPicture(std::string_view picture, float value);

// Free-format number of the report lines: sign or blank, digits, blank.
std::string formatNumber(float value);

}  // namespace flightsim
