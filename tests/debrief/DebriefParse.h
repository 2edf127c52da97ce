/*
 * Minimal parsers for the narrow shape of text the tests feed them, not for general XML or CSV.
 * scanSvg flattens a document into SvgElement values without their nesting, passing attribute
 * values and text through decodeEntities; byId and pointsOf then work on its result. csvRows
 * splits on newlines and commas alone, with no quoting, and cellFloat turns one of its cells into
 * a number. Numbers are read with std::from_chars, which ignores the locale.
 */
#pragma once

// Reading the debrief's outputs back in the tests: the SVG's elements with
// their attributes, and the CSV's cells.

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flightsim::testing {

struct SvgElement {
  std::string tag;
  std::map<std::string, std::string> attrs;
  std::string text;  // the character data right after the start tag
  bool has(const std::string& name) const { return attrs.count(name) != 0; }
  double num(const std::string& name) const {
    const auto it = attrs.find(name);
    // A missing attribute reads as 0; ask has first where absence must be told from zero.
    if (it == attrs.end()) return 0;
    double v = 0;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return v;
  }
};

// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and not "<". An entity outside the five
// names adds nothing to the result.
inline std::string decodeEntities(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out.push_back(s[i]);
      continue;
    }
    const std::size_t semi = s.find(';', i);
    const std::string_view name = s.substr(i + 1, semi - i - 1);
    if (name == "lt") out.push_back('<');
    if (name == "gt") out.push_back('>');
    if (name == "amp") out.push_back('&');
    if (name == "quot") out.push_back('"');
    if (name == "apos") out.push_back('\'');
    i = semi;
  }
  return out;
}

// Every start tag of the document in order.
inline std::vector<SvgElement> scanSvg(std::string_view doc) {
  std::vector<SvgElement> out;
  std::size_t i = 0;
  while ((i = doc.find('<', i)) != std::string_view::npos) {
    // Must come before the "<!" test, which also matches here but steps only one character, so a
    // '<' inside the section would be taken for a tag.
    if (doc.substr(i, 9) == "<![CDATA[") {
      i = doc.find("]]>", i);
      continue;
    }
    if (doc.substr(i, 2) == "</" || doc.substr(i, 2) == "<?" || doc.substr(i, 2) == "<!") {
      ++i;
      continue;
    }
    SvgElement e;
    std::size_t j = i + 1;
    while (j < doc.size() && doc[j] != ' ' && doc[j] != '>' && doc[j] != '/')
      e.tag.push_back(doc[j++]);
    for (;;) {
      while (j < doc.size() && doc[j] == ' ') ++j;
      if (j >= doc.size() || doc[j] == '>' || doc[j] == '/') break;
      const std::size_t eq = doc.find('=', j);
      const std::string name(doc.substr(j, eq - j));
      const std::size_t close = doc.find('"', eq + 2);
      // eq + 2 skips the equals sign and the opening quote, so values must be double-quoted with
      // no space around the sign.
      e.attrs[name] = decodeEntities(doc.substr(eq + 2, close - eq - 2));
      j = close + 1;
    }
    const std::size_t end = doc.find('>', j);
    // A self-closing tag keeps its text empty.
    if (doc[end - 1] != '/') {
      const std::size_t next = doc.find('<', end);
      e.text = decodeEntities(doc.substr(end + 1, next - end - 1));
    }
    out.push_back(std::move(e));
    i = end;
  }
  return out;
}

// The first match wins. The pointer is into els, so it lasts only while that vector lives
// unchanged.
inline const SvgElement* byId(const std::vector<SvgElement>& els, std::string_view id) {
  for (const SvgElement& e : els) {
    const auto it = e.attrs.find("id");
    if (it != e.attrs.end() && it->second == id) return &e;
  }
  return nullptr;
}

inline std::vector<std::pair<double, double>> pointsOf(const SvgElement& e) {
  std::vector<std::pair<double, double>> out;
  // Throws std::out_of_range if the element has no points; "1,2 3.5,4" gives (1, 2) and (3.5, 4).
  const std::string& s = e.attrs.at("points");
  const char* p = s.data();
  const char* end = s.data() + s.size();
  while (p < end) {
    double x = 0, y = 0;
    p = std::from_chars(p, end, x).ptr;
    ++p;  // ','
    p = std::from_chars(p, end, y).ptr;
    out.emplace_back(x, y);
    while (p < end && *p == ' ') ++p;
  }
  return out;
}

// The CSV as rows of cells, the header first.
inline std::vector<std::vector<std::string>> csvRows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  // A final newline adds no empty row, since start then equals the size.
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line = text.substr(start, nl - start);
    std::vector<std::string> cells;
    std::size_t c = 0;
    for (;;) {
      const std::size_t comma = line.find(',', c);
      cells.emplace_back(line.substr(c, comma - c));
      // The last cell is stored before leaving, so "a,,b" gives three cells and "a," two, the
      // second empty.
      if (comma == std::string_view::npos) break;
      c = comma + 1;
    }
    rows.push_back(std::move(cells));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return rows;
}

// A cell as a float, read the way the game would hold it; nothing if the
// cell is empty or not a whole number text.
inline std::optional<float> cellFloat(const std::string& cell) {
  if (cell.empty()) return std::nullopt;
  float v = 0;
  const auto res = std::from_chars(cell.data(), cell.data() + cell.size(), v);
  // The whole cell must be consumed: "12ft" stops after 12 and gives nothing.
  if (res.ec != std::errc{} || res.ptr != cell.data() + cell.size()) return std::nullopt;
  return v;
}

}  // namespace flightsim::testing
