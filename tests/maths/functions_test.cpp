// The program's own float functions, bit for bit: a table of edge and hard
// cases whose results are GNU MPFR's (rounded to float, ties to even), and,
// where MPFR is present, random arguments checked against it. The whole
// check of every float argument is make check-maths.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "maths/Maths.h"

#ifdef FLIGHTSIM_HAVE_MPFR
#include <mpfr.h>
#endif

namespace flightsim {
namespace {

using Function = float (*)(float);

// A name joined to the function it stands for, so that the table of cases and the MPFR references
// can both pick a function by its text.
struct Named {
  std::string name;
  Function f;
};

// Built on the first call and kept until the program ends, so the reference stays valid for the
// callers that walk it.
const std::vector<Named>& functions() {
  // Each lambda captures nothing, which is what lets it convert to the plain pointer that Function
  // is. A function added here is tested only once cases or refs name it too.
  static const std::vector<Named> all = {
      {"sin", [](float x) { return maths::sin(x); }},
      {"cos", [](float x) { return maths::cos(x); }},
      {"tan", [](float x) { return maths::tan(x); }},
      {"atan", [](float x) { return maths::atan(x); }},
      {"asin", [](float x) { return maths::asin(x); }},
      {"log", [](float x) { return maths::log(x); }},
  };
  return all;
}

// A linear search for the exact name, giving nullptr when there is none. The table test asserts on
// that, while the other tests call the result directly, so the names they use must be spelled as
// in functions().
Function named(const std::string& name) {
  for (const Named& n : functions()) {
    if (n.name == name) return n.f;
  }
  return nullptr;
}

// Compares bit patterns because == would take the two zeros, 0x00000000 and 0x80000000, for equal
// and would never match a NaN. Where a NaN is wanted, a NaN of any sign or payload will do.
bool sameFloat(float got, std::uint32_t want) {
  const float w = std::bit_cast<float>(want);
  // Only a NaN differs from itself, so this branch is taken for a wanted 0x7fc00000 and nothing
  // but a NaN passes it.
  if (w != w) return got != got;
  return std::bit_cast<std::uint32_t>(got) == want;
}

// Always eight digits, padded with zeros: 1 becomes 0x00000001. With the prefix and the ending
// null that is 11 characters, which fit the buffer of 16.
std::string hex(std::uint32_t bits) {
  char s[16];
  std::snprintf(s, sizeof s, "0x%08x", bits);
  return s;
}

// Zeros of both signs, the smallest subnormal, the largest float, the
// infinities and NaN; the floats nearest multiples of pi/2 and large
// arguments (for the reduction); the arguments of [1/2, 32) (sin, cos, tan),
// of [1/32, 128) (atan), [1/128, 1) (asin) and [1/128, 8192) (log), among
// a third of them searched, whose values lie nearest the middle of two
// floats; and each function's edges of its domain.
struct Case {
  // Must be one of the names in functions(), or the table test stops at this case.
  const char* function;
  // Kept as bits, so that no decimal conversion can shift the argument to a neighbouring float:
  // 0x3f800000 is 1.0 and 0x00000001 is 2^-149.
  std::uint32_t argument;
  std::uint32_t result;  // 0x7fc00000: NaN
};

// Two rows show how tight the results are. 0x3fc90fda and 0x3fc90fdb lie just below and just above
// pi/2, so their tangents have opposite signs, 0x4b4a1bda and 0xcbae8a4a. And log(1 + 2^-23) is
// about 2^-23 - 2^-47, so its result is 0x33ffffff, one float below 2^-23, which is 0x34000000.
const Case cases[] = {
    {"sin", 0x00000000, 0x00000000},  {"sin", 0x80000000, 0x80000000},
    {"sin", 0x00000001, 0x00000001},  {"sin", 0x80000001, 0x80000001},
    {"sin", 0x007fffff, 0x007fffff},  {"sin", 0x00800000, 0x00800000},
    {"sin", 0x39800000, 0x39800000},  {"sin", 0x3f000000, 0x3ef57744},
    {"sin", 0x3f800000, 0x3f576aa4},  {"sin", 0xbf800000, 0xbf576aa4},
    {"sin", 0x7f7fffff, 0xbf0599b3},  {"sin", 0xff7fffff, 0x3f0599b3},
    {"sin", 0x7f800000, 0x7fc00000},  {"sin", 0xff800000, 0x7fc00000},
    {"sin", 0x7fc00000, 0x7fc00000},  {"sin", 0x3fc90fdb, 0x3f800000},
    {"sin", 0x3fc90fda, 0x3f800000},  {"sin", 0x40490fdb, 0xb3bbbd2e},
    {"sin", 0xc0490fdb, 0x33bbbd2e},  {"sin", 0x4096cbe4, 0xbf800000},
    {"sin", 0x40c90fdb, 0x343bbd2e},  {"sin", 0x42c80000, 0xbf01a12e},
    {"sin", 0x43b40000, 0x3f757b80},  {"sin", 0x47000000, 0x3f6d87fe},
    {"sin", 0x4b800000, 0xbf47917c},  {"sin", 0x501502f9, 0xbef99a64},
    {"sin", 0x65a96816, 0xbf6cdc01},  {"sin", 0x7b800000, 0x3ec171a3},
    {"sin", 0x411933de, 0xbe196a14},  {"sin", 0x40a2df75, 0xbf6dfc3d},
    {"sin", 0x3fe9c645, 0x3f77af67},  {"sin", 0x4179e3a4, 0x3db7d736},
    {"sin", 0x3f44a58a, 0x3f31ded8},  {"sin", 0x3f46459d, 0x3f33092a},
    {"sin", 0x408174dd, 0xbf492787},  {"sin", 0x41de6e08, 0x3ee827b7},
    {"sin", 0x41871453, 0xbf6c66d3},  {"cos", 0x00000000, 0x3f800000},
    {"cos", 0x80000000, 0x3f800000},  {"cos", 0x00000001, 0x3f800000},
    {"cos", 0x80000001, 0x3f800000},  {"cos", 0x007fffff, 0x3f800000},
    {"cos", 0x00800000, 0x3f800000},  {"cos", 0x39800000, 0x3f800000},
    {"cos", 0x3f000000, 0x3f60a940},  {"cos", 0x3f800000, 0x3f0a5140},
    {"cos", 0xbf800000, 0x3f0a5140},  {"cos", 0x7f7fffff, 0x3f5a5f96},
    {"cos", 0xff7fffff, 0x3f5a5f96},  {"cos", 0x7f800000, 0x7fc00000},
    {"cos", 0xff800000, 0x7fc00000},  {"cos", 0x7fc00000, 0x7fc00000},
    {"cos", 0x3fc90fdb, 0xb33bbd2e},  {"cos", 0x3fc90fda, 0x33a22169},
    {"cos", 0x40490fdb, 0xbf800000},  {"cos", 0xc0490fdb, 0xbf800000},
    {"cos", 0x4096cbe4, 0x324cde2e},  {"cos", 0x40c90fdb, 0x3f800000},
    {"cos", 0x42c80000, 0x3f5cc0ee},  {"cos", 0x43b40000, 0xbe913ff5},
    {"cos", 0x47000000, 0x3ebef1b5},  {"cos", 0x4b800000, 0x3f2056b4},
    {"cos", 0x501502f9, 0x3f5f84c5},  {"cos", 0x65a96816, 0xbec240f7},
    {"cos", 0x7b800000, 0xbf6d0668},  {"cos", 0x411933de, 0xbf7d1c54},
    {"cos", 0x40a2df75, 0x3ebcab3f},  {"cos", 0x3fe9c645, 0xbe816e34},
    {"cos", 0x4179e3a4, 0xbf7ef76d},  {"cos", 0x3f44a58a, 0x3f381d46},
    {"cos", 0x3f46459d, 0x3f36fb3b},  {"cos", 0x408174dd, 0xbf1e5822},
    {"cos", 0x41de6e08, 0xbf642bc6},  {"cos", 0x41871453, 0xbec478af},
    {"tan", 0x00000000, 0x00000000},  {"tan", 0x80000000, 0x80000000},
    {"tan", 0x00000001, 0x00000001},  {"tan", 0x80000001, 0x80000001},
    {"tan", 0x007fffff, 0x007fffff},  {"tan", 0x00800000, 0x00800000},
    {"tan", 0x39800000, 0x39800000},  {"tan", 0x3f000000, 0x3f0bda7b},
    {"tan", 0x3f800000, 0x3fc75923},  {"tan", 0xbf800000, 0xbfc75923},
    {"tan", 0x7f7fffff, 0xbf1c9eca},  {"tan", 0xff7fffff, 0x3f1c9eca},
    {"tan", 0x7f800000, 0x7fc00000},  {"tan", 0xff800000, 0x7fc00000},
    {"tan", 0x7fc00000, 0x7fc00000},  {"tan", 0x3fc90fdb, 0xcbae8a4a},
    {"tan", 0x3fc90fda, 0x4b4a1bda},  {"tan", 0x40490fdb, 0x33bbbd2e},
    {"tan", 0xc0490fdb, 0xb3bbbd2e},  {"tan", 0x4096cbe4, 0xcc9ff26d},
    {"tan", 0x40c90fdb, 0x343bbd2e},  {"tan", 0x42c80000, 0xbf1653a7},
    {"tan", 0x43b40000, 0xc0585438},  {"tan", 0x47000000, 0x401f3ad2},
    {"tan", 0x4b800000, 0xbf9f5141},  {"tan", 0x501502f9, 0xbf0ef000},
    {"tan", 0x65a96816, 0x401c12ff},  {"tan", 0x7b800000, 0xbed0ee14},
    {"tan", 0x411933de, 0x3e1b2a68},  {"tan", 0x40a2df75, 0xc0217544},
    {"tan", 0x3fe9c645, 0xc074f29d},  {"tan", 0x4179e3a4, 0xbdb895fb},
    {"tan", 0x3f44a58a, 0x3f77517b},  {"tan", 0x3f46459d, 0x3f7a7add},
    {"tan", 0x408174dd, 0x3fa29b31},  {"tan", 0x41de6e08, 0xbf023c2c},
    {"tan", 0x41871453, 0x401a03aa},  {"atan", 0x00000000, 0x00000000},
    {"atan", 0x80000000, 0x80000000}, {"atan", 0x00000001, 0x00000001},
    {"atan", 0x80000001, 0x80000001}, {"atan", 0x007fffff, 0x007fffff},
    {"atan", 0x00800000, 0x00800000}, {"atan", 0x39800000, 0x39800000},
    {"atan", 0x3f000000, 0x3eed6338}, {"atan", 0x3f800000, 0x3f490fdb},
    {"atan", 0xbf800000, 0xbf490fdb}, {"atan", 0x7f7fffff, 0x3fc90fdb},
    {"atan", 0xff7fffff, 0xbfc90fdb}, {"atan", 0x7f800000, 0x3fc90fdb},
    {"atan", 0xff800000, 0xbfc90fdb}, {"atan", 0x7fc00000, 0x7fc00000},
    {"atan", 0x40357f1d, 0x3f9dab29}, {"atan", 0x3ee06db1, 0x3ed38381},
    {"atan", 0x3e242361, 0x3e22c0f5}, {"atan", 0x3f000000, 0x3eed6338},
    {"atan", 0x3e000000, 0x3dfeadd5}, {"atan", 0x40000000, 0x3f8db70d},
    {"atan", 0x4c000000, 0x3fc90fda}, {"atan", 0x3f7fffff, 0x3f490fda},
    {"atan", 0x3f800001, 0x3f490fdc}, {"asin", 0x00000000, 0x00000000},
    {"asin", 0x80000000, 0x80000000}, {"asin", 0x00000001, 0x00000001},
    {"asin", 0x80000001, 0x80000001}, {"asin", 0x007fffff, 0x007fffff},
    {"asin", 0x00800000, 0x00800000}, {"asin", 0x39800000, 0x39800000},
    {"asin", 0x3f000000, 0x3f060a92}, {"asin", 0x3f800000, 0x3fc90fdb},
    {"asin", 0xbf800000, 0xbfc90fdb}, {"asin", 0x7f7fffff, 0x7fc00000},
    {"asin", 0xff7fffff, 0x7fc00000}, {"asin", 0x7f800000, 0x7fc00000},
    {"asin", 0xff800000, 0x7fc00000}, {"asin", 0x7fc00000, 0x7fc00000},
    {"asin", 0x3f083a1a, 0x3f0fa5b2}, {"asin", 0x3de5fa1e, 0x3de6768e},
    {"asin", 0x3d07959c, 0x3d079bf3}, {"asin", 0x3f7fffff, 0x3fc9048a},
    {"asin", 0x3f800001, 0x7fc00000}, {"asin", 0xbf800001, 0x7fc00000},
    {"asin", 0x3f3504f3, 0x3f490fda}, {"asin", 0x3f350000, 0x3f4908db},
    {"log", 0x00000000, 0xff800000},  {"log", 0x80000000, 0xff800000},
    {"log", 0x00000001, 0xc2ce8ed0},  {"log", 0x80000001, 0x7fc00000},
    {"log", 0x007fffff, 0xc2aeac50},  {"log", 0x00800000, 0xc2aeac50},
    {"log", 0x39800000, 0xc1051592},  {"log", 0x3f000000, 0xbf317218},
    {"log", 0x3f800000, 0x00000000},  {"log", 0xbf800000, 0x7fc00000},
    {"log", 0x7f7fffff, 0x42b17218},  {"log", 0xff7fffff, 0x7fc00000},
    {"log", 0x7f800000, 0x7f800000},  {"log", 0xff800000, 0x7fc00000},
    {"log", 0x7fc00000, 0x7fc00000},  {"log", 0x3fd364d7, 0x3f006ef3},
    {"log", 0x3e2b3421, 0xbfe4f170},  {"log", 0x40504cb2, 0x3f970d54},
    {"log", 0x40000000, 0x3f317218},  {"log", 0x41200000, 0x40135d8e},
    {"log", 0x3f7fffff, 0xb3800000},  {"log", 0x3f800001, 0x33ffffff},
    {"log", 0x3fb504f3, 0x3eb17217},  {"log", 0x3fb504f4, 0x3eb1721a},
    {"log", 0x3f3504f3, 0xbeb17219},
};

// Runs each row through the function it names. A wrong value is only an EXPECT failure, so one run
// lists all the rows that differ, with argument and result in hex ready to compare with the table.
TEST(Maths, EdgeAndHardCasesBitForBit) {
  for (const Case& c : cases) {
    const Function f = named(c.function);
    // ASSERT, not EXPECT: an unknown name has to end the test here, before the null pointer is
    // called.
    ASSERT_NE(f, nullptr) << c.function;
    const float got = f(std::bit_cast<float>(c.argument));
    EXPECT_TRUE(sameFloat(got, c.result))
        << c.function << "(" << hex(c.argument) << ") = " << hex(std::bit_cast<std::uint32_t>(got))
        << ", want " << hex(c.result);
  }
}

// Odd functions are exactly odd and cosine exactly even: rounding to nearest
// keeps the symmetry, and the check of every argument relies on it.
TEST(Maths, SymmetryIsExact) {
  // A fixed seed gives the same arguments on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    // Clearing the sign bit leaves any non-negative pattern: zero, subnormals, ordinary floats,
    // infinity and NaN. The negated argument then supplies the other half.
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7fffffffu);
    // Non-negative floats are ordered as their bits are, so a remainder of 0 to 0x3f800000 gives a
    // float from 0 to 1.0, both included. That is the half of asin's domain needed here; x would
    // often lie beyond 1, where both sides are NaN and the comparison shows nothing.
    const float small = std::bit_cast<float>(static_cast<std::uint32_t>(random()) % 0x3f800001u);
    for (const char* odd : {"sin", "tan", "atan"}) {
      const float a = named(odd)(x);
      const float b = named(odd)(-x);
      // The negation is done on the float before its bits are taken, so a result of +0 demands -0
      // from the negated argument. When a is NaN, any NaN passes.
      EXPECT_TRUE(sameFloat(b, std::bit_cast<std::uint32_t>(-a)))
          << odd << " " << hex(std::bit_cast<std::uint32_t>(x));
    }
    EXPECT_TRUE(sameFloat(maths::cos(-x), std::bit_cast<std::uint32_t>(maths::cos(x))));
    EXPECT_TRUE(sameFloat(maths::asin(-small), std::bit_cast<std::uint32_t>(-maths::asin(small))));
    // False for zero and for NaN. Zero must be left out because log(-0) is minus infinity, as the
    // table has it, and not NaN.
    if (x > 0) {
      // True only if the result is NaN, which is what a negative argument must give.
      EXPECT_TRUE(maths::log(-x) != maths::log(-x));
    }
  }
}

#ifdef FLIGHTSIM_HAVE_MPFR

using Reference = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// The float nearest f(x), from MPFR: 24 bits, float's exponents, subnormals.
struct Mpfr {
  // MPFR writes a number as a significand in [1/2, 1) times a power of two, so its exponents are
  // one above the usual ones. The smallest subnormal, 2^-149, is 1/2 * 2^-148, hence -148; the
  // largest float is just under 2^128, hence 128. The range is MPFR's own setting, not the
  // object's, and must be in place before the first result is computed.
  Mpfr() {
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    mpfr_init2(in, 24);
    mpfr_init2(out, 24);
  }
  // Besides the two variables this releases the constants, such as pi, that MPFR keeps between
  // calls.
  ~Mpfr() {
    mpfr_clear(in);
    mpfr_clear(out);
    mpfr_free_cache();
  }
  // An mpfr_t holds a pointer to its digits, so a copied object would share them and they would be
  // freed twice.
  Mpfr(const Mpfr&) = delete;
  Mpfr& operator=(const Mpfr&) = delete;
  // Rounds once only in effect: f rounds to 24 bits, and mpfr_subnormalize corrects the result
  // where float has fewer bits to offer. Both in and out are overwritten by each call.
  float operator()(Reference f, float x) {
    // Exact, since no float needs more than 24 bits.
    mpfr_set_flt(in, x, MPFR_RNDN);
    // The sign of t tells whether out was rounded up, rounded down or is exact. Without it the
    // next step could not tell a true tie from a value that the first rounding moved onto the
    // middle, and would round some subnormal results twice.
    const int t = f(out, in, MPFR_RNDN);
    mpfr_subnormalize(out, t, MPFR_RNDN);
    return mpfr_get_flt(out, MPFR_RNDN);
  }
  mpfr_t in;
  mpfr_t out;
};

TEST(Maths, RandomArgumentsMatchMpfr) {
  // The names must match those in functions(), since each one also fetches the function under
  // test.
  const std::vector<std::pair<std::string, Reference>> refs = {
      {"sin", mpfr_sin},   {"cos", mpfr_cos},   {"tan", mpfr_tan},
      {"atan", mpfr_atan}, {"asin", mpfr_asin}, {"log", mpfr_log},
  };
  Mpfr mpfr;
  // One generator serves all the functions in turn, so adding or reordering entries in refs
  // changes the arguments of those that follow.
  std::mt19937 random(20261226);
  // Half of any bit pattern; half in the game's range: magnitudes of
  // 2^-12 to 2^12, every binade alike.
  std::uniform_real_distribution<float> exponent(-12.0f, 12.0f);
  for (const auto& [name, ref] : refs) {
    const Function f = named(name);
    int mismatches = 0;
    for (int i = 0; i < 400000; ++i) {
      float x;
      if (i % 2 == 0) {
        x = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
      } else {
        // The remainder is below 2^23 and 8388608 is 2^23, so m is an exact float in [1, 2) and
        // can take each significand of a binade.
        const float m = 1.0f + static_cast<float>(random() % (1u << 23)) / 8388608.0f;
        x = std::ldexp(m, static_cast<int>(exponent(random))) * (random() % 2 == 0 ? 1.0f : -1.0f);
      }
      // Brings the odd-numbered arguments into asin's domain: magnitudes just under 2^12 become
      // just under 1. Dividing by a power of two changes only the exponent here, so the
      // significand stays as drawn.
      if (name == "asin" && i % 2 == 1) x = x / 4096.0f;
      const float want = mpfr(ref, x);
      const float got = f(x);
      // The count goes up only when the results differ, because && stops early otherwise. It runs
      // on past ten, but only the first ten are printed, so a broken function does not flood the
      // log.
      if (!sameFloat(got, std::bit_cast<std::uint32_t>(want)) && ++mismatches <= 10) {
        ADD_FAILURE() << name << "(" << hex(std::bit_cast<std::uint32_t>(x))
                      << ") = " << hex(std::bit_cast<std::uint32_t>(got)) << ", MPFR "
                      << hex(std::bit_cast<std::uint32_t>(want));
      }
    }
    // Gives the full number of mismatches, including those not printed.
    EXPECT_EQ(mismatches, 0) << name;
  }
}

#else

// Bears the same name as the real test, so a build without MPFR reports it as skipped instead of
// lacking it.
TEST(Maths, RandomArgumentsMatchMpfr) {
  GTEST_SKIP() << "GNU MPFR (libmpfr-dev) is not installed";
}

#endif

}  // namespace
}  // namespace flightsim
