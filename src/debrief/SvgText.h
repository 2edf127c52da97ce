#pragma once

#include <string>
#include <string_view>

namespace flightsim::debrief {

// Appends SVG markup to a string: elements, escaped attribute values and
// text, and coordinates in plain decimal whatever the locale.
class SvgText {
 public:
  explicit SvgText(std::string& out) : out_(out) {}

  // "<tag"; attributes follow, then close() for an empty element or body().
  SvgText& open(std::string_view tag);
  SvgText& attr(std::string_view name, std::string_view value);
  SvgText& attr(std::string_view name, double value, int decimals = 2);
  SvgText& id(std::string_view value) { return value.empty() ? *this : attr("id", value); }
  SvgText& cls(std::string_view value) { return value.empty() ? *this : attr("class", value); }
  void close() { out_.append("/>\n"); }
  SvgText& body() {
    out_.push_back('>');
    return *this;
  }
  SvgText& content(std::string_view text);
  void end(std::string_view tag);

  // A points="..." attribute written point by point.
  SvgText& pointsBegin();
  SvgText& point(double x, double y);
  SvgText& pointsEnd();

  // Common elements.
  void line(double x1, double y1, double x2, double y2, std::string_view cls,
            std::string_view id = {});
  void circle(double cx, double cy, double r, std::string_view cls, std::string_view id = {});
  void rect(double x, double y, double w, double h, std::string_view cls, std::string_view id = {});
  // Text at a point; anchor is "start", "middle" or "end".
  void text(double x, double y, std::string_view cls, std::string_view text,
            std::string_view anchor = "start", std::string_view id = {});
  void groupBegin(std::string_view cls, std::string_view id = {});
  void groupEnd() { end("g"); }

  std::string& raw() { return out_; }

 private:
  void escaped(std::string_view text);

  std::string& out_;
  bool firstPoint_ = true;
};

}  // namespace flightsim::debrief
