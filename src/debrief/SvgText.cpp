/*
 * Builds SVG by appending to a string the caller owns, so markup comes out in exactly the order of
 * the calls. An element begins with open(), takes its attributes, and then finishes with close()
 * or goes on through body(), content and end(). Nothing checks that order or the matching of tags.
 * Text and string attribute values pass through escaped(), while tag names, attribute names and
 * whatever is written through raw() go in as they are. The shape helpers at the end are short
 * chains of these same calls.
 */
#include "debrief/SvgText.h"

#include "debrief/NumberText.h"
#include "posix/Printable.h"

namespace flightsim::debrief {

// Copies ASCII a character at a time and longer UTF-8 characters whole, replacing what XML cannot
// hold with a question mark.
void SvgText::escaped(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      // A document that is not well-formed UTF-8 is no document at all,
      // and a control or a noncharacter has no place in it either.
      const std::size_t n = utf8CharLength(text.substr(i));
      // Only the one byte is replaced, and the scan resumes at the next, so valid text after a bad
      // byte is kept.
      if (n == 0) {
        out_.push_back('?');
      } else {
        out_.append(text.substr(i, n));
        // The loop's own step adds the last one: a three-byte character at index 4 moves i to 6,
        // then to 7.
        i += n - 1;
      }
      continue;
    }
    switch (ch) {
      case '<':
        out_.append("&lt;");
        break;
      case '>':
        out_.append("&gt;");
        break;
      case '&':
        out_.append("&amp;");
        break;
      // attr() puts its values in double quotes, so a bare one inside would end the value early.
      case '"':
        out_.append("&quot;");
        break;
      case '\'':
        out_.append("&apos;");
        break;
      default:
        // XML 1.0 has no place for the other control characters.
        if (c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r')
          out_.push_back('?');
        else
          out_.push_back(ch);
        break;
    }
  }
}

SvgText& SvgText::open(std::string_view tag) {
  out_.push_back('<');
  out_.append(tag);
  return *this;
}

SvgText& SvgText::attr(std::string_view name, std::string_view value) {
  out_.push_back(' ');
  out_.append(name);
  out_.append("=\"");
  escaped(value);
  out_.push_back('"');
  return *this;
}

SvgText& SvgText::attr(std::string_view name, double value, int decimals) {
  out_.push_back(' ');
  out_.append(name);
  out_.append("=\"");
  appendRounded(out_, value, decimals);
  out_.push_back('"');
  return *this;
}

SvgText& SvgText::content(std::string_view text) {
  escaped(text);
  return *this;
}

void SvgText::end(std::string_view tag) {
  out_.append("</");
  out_.append(tag);
  out_.append(">\n");
}

// Sets the flag that point() uses for its separators, so one list must be finished with
// pointsEnd() before another begins.
SvgText& SvgText::pointsBegin() {
  out_.append(" points=\"");
  firstPoint_ = true;
  return *this;
}

SvgText& SvgText::point(double x, double y) {
  // The space goes before a point, not after it, which leaves none at the end of the list.
  if (!firstPoint_) out_.push_back(' ');
  firstPoint_ = false;
  appendRounded(out_, x, 2);
  out_.push_back(',');
  appendRounded(out_, y, 2);
  return *this;
}

SvgText& SvgText::pointsEnd() {
  out_.push_back('"');
  return *this;
}

// An empty class or id leaves that attribute out, as in the other shapes below.
void SvgText::line(double x1, double y1, double x2, double y2, std::string_view c,
                   std::string_view i) {
  open("line").id(i).cls(c).attr("x1", x1).attr("y1", y1).attr("x2", x2).attr("y2", y2).close();
}

void SvgText::circle(double cx, double cy, double r, std::string_view c, std::string_view i) {
  open("circle").id(i).cls(c).attr("cx", cx).attr("cy", cy).attr("r", r).close();
}

void SvgText::rect(double x, double y, double w, double h, std::string_view c, std::string_view i) {
  open("rect").id(i).cls(c).attr("x", x).attr("y", y).attr("width", w).attr("height", h).close();
}

void SvgText::text(double x, double y, std::string_view c, std::string_view t,
                   std::string_view anchor, std::string_view i) {
  open("text").id(i).cls(c).attr("x", x).attr("y", y);
  // SVG anchors text at its start by default, so that case needs no attribute.
  if (anchor != "start") attr("text-anchor", anchor);
  body().content(t).end("text");
}

void SvgText::groupBegin(std::string_view c, std::string_view i) {
  open("g").id(i).cls(c).body();
  out_.push_back('\n');
}

}  // namespace flightsim::debrief
