// No source in src/ but the program's own maths (src/maths) calls the C
// library's transcendental functions: their last bits differ between C
// libraries, and a flight must send the same bytes on every machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace flightsim {
namespace {

namespace fs = std::filesystem;

// The text with its comments, string and character literals blanked, so
// that only code is searched; line breaks are kept for the line numbers.
std::string codeOnly(const std::string& text) {
  std::string out = text;
  enum { code, line, block, str, chr } state = code;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    const char n = i + 1 < out.size() ? out[i + 1] : '\0';
    switch (state) {
      case code:
        if (c == '/' && n == '/') {
          state = line;
        } else if (c == '/' && n == '*') {
          state = block;
        } else if (c == '"') {
          state = str;
        } else if (c == '\'') {
          state = chr;
        }
        if (state != code) out[i] = ' ';
        break;
      case line:
        if (c == '\n') {
          state = code;
        } else {
          out[i] = ' ';
        }
        break;
      case block:
        if (c == '*' && n == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      case str:
      case chr:
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < out.size() && out[i + 1] != '\n') out[++i] = ' ';
        } else if ((state == str && c == '"') || (state == chr && c == '\'')) {
          out[i] = ' ';
          state = code;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
    }
  }
  return out;
}

// Each call of a C library transcendental function in the code, as
// "line N: name": std::sin, ::sinf, a bare sin( or __builtin_sin(, in any of
// the float, double and long double spellings. A member (x.log()), another
// name that ends in one (dialog(), catalog()) and maths::sin are not such
// calls.
std::vector<std::string> libraryCalls(const std::string& text) {
  static const std::regex call(
      R"((^|[^A-Za-z0-9_:.>])((std)?::|__builtin_)?)"
      R"(((a?(sin|cos|tan)h?|atan2|exp(2|m1)?|log(2|10|1p)?|pow|cbrt|hypot|erfc?|[lt]gamma)[fl]?))"
      R"(\s*\()");
  std::vector<std::string> found;
  const std::string code = codeOnly(text);
  std::istringstream lines(code);
  int number = 0;
  for (std::string l; std::getline(lines, l);) {
    ++number;
    for (std::sregex_iterator it(l.begin(), l.end(), call), end; it != end; ++it) {
      found.push_back("line " + std::to_string(number) + ": " + (*it)[2].str() + (*it)[4].str());
    }
  }
  return found;
}

TEST(MathsCalls, TheSearchFindsEachSpellingAndOnlyCalls) {
  struct Case {
    const char* code;
    std::vector<std::string> found;
  };
  const std::vector<Case> cases = {
      {"float a = std::sin(x);", {"line 1: std::sin"}},
      {"a = std::atan (t) * degPerRad;", {"line 1: std::atan"}},
      {"a = ::logf(x);\nb = powf(x, y);", {"line 1: ::logf", "line 2: powf"}},
      {"a = cos(x) + __builtin_tan(y);", {"line 1: cos", "line 1: __builtin_tan"}},
      {"a = -std::log10(x)+exp(y);", {"line 1: std::log10", "line 1: exp"}},
      {"a = std::asin(r); b = std::atan2(y, x); c = std::tanh(z);",
       {"line 1: std::asin", "line 1: std::atan2", "line 1: std::tanh"}},
      {"a = maths::sin(x) * maths::log(y);", {}},
      {"a = std::sqrt(x) + std::fmod(x, 360.0f) + std::floor(y);", {}},
      {"dialog(x); catalog(y); s.log(z); p->cos(w); costs(v); sine(u);", {}},
      {"// std::sin(x) in a comment\n/* cos(y)\n log(z) */ a = 1;", {}},
      {"puts(\"std::sin(x)\"); c = 'x';", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(libraryCalls(c.code), c.found) << c.code;
}

TEST(MathsCalls, NoSourceOutsideTheMathsModuleCallsTheCLibrarysFunctions) {
  const fs::path src = fs::path(FLIGHTSIM_SOURCE_DIR) / "src";
  std::vector<std::string> found;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), src);
    const std::string ext = rel.extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    if (*rel.begin() == "maths") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    ++files;
    for (const std::string& f : libraryCalls(text.str())) found.push_back(rel.string() + " " + f);
  }
  EXPECT_GT(files, 50) << "the sources were not found in " << src;
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found)
                             << "\ncall flightsim::maths (src/maths/Maths.h) instead";
}

}  // namespace
}  // namespace flightsim
