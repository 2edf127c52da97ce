#pragma once

#include <string>
#include <string_view>

namespace flightsim {

// A number rendered with a picture; at most a few dozen characters.
struct RenderedField {
  char text[64];
  int length = 0;
  std::string_view view() const { return {text, static_cast<std::size_t>(length)}; }
};

// The value as the picture shows it ("######", "##,###", "+###", "##.#",
// ...), padded to the picture's width, or whole after a "%" when wider.
RenderedField renderPicture(std::string_view picture, float value);

// Free-format number of the report lines: sign or blank, digits, blank.
std::string formatNumber(float value);

}  // namespace flightsim
