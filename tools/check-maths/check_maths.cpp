// Compares the program's own float functions (src/maths) with GNU MPFR on
// every float argument: all positive bit patterns of each function's domain
// through MPFR, rounded to float (24 bits, float's exponent range,
// subnormals), and the negative ones by the function's symmetry, which
// rounding to nearest keeps exactly (f(-x) = -f(x) for sin, tan, atan and
// asin, cos(-x) = cos(x), log(-x) NaN). asin beyond [-1, 1] and
// every NaN pattern must give NaN.
//
//   flightsim_check_maths [sin|cos|tan|atan|asin|log ...] [--sample N] [--threads N]
//
// --sample N checks N random arguments of each function instead of all.
// Prints the mismatches (at most 20 of each function), their count and the
// time taken; exits 1 when any function has a mismatch.
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "maths/Maths.h"

namespace {

using Mine = float (*)(float);
using Reference = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// How the expected value at -x follows from the one at x, which saves a second MPFR call.
enum class Symmetry { odd, even, positiveOnly };

// One row of the table: our function, its MPFR counterpart and what is needed to walk the
// arguments. For positive floats the bit patterns rise with the value, so the domain is simply 0
// to lastPositive.
struct Function {
  const char* name;
  Mine mine;
  Reference reference;
  std::uint32_t lastPositive;  // bits of the largest argument of the domain checked
  Symmetry symmetry;
};

float mineSin(float x) {
  return flightsim::maths::sin(x);
}
float mineCos(float x) {
  return flightsim::maths::cos(x);
}
float mineTan(float x) {
  return flightsim::maths::tan(x);
}
float mineAtan(float x) {
  return flightsim::maths::atan(x);
}
float mineAsin(float x) {
  return flightsim::maths::asin(x);
}
float mineLog(float x) {
  return flightsim::maths::log(x);
}

// 0x7f800000 is infinity, so these domains take in infinity itself; 0x3f800000 is 1.0, where asin
// ends.
const Function functions[] = {
    {"sin", mineSin, mpfr_sin, 0x7f800000u, Symmetry::odd},
    {"cos", mineCos, mpfr_cos, 0x7f800000u, Symmetry::even},
    {"tan", mineTan, mpfr_tan, 0x7f800000u, Symmetry::odd},
    {"atan", mineAtan, mpfr_atan, 0x7f800000u, Symmetry::odd},
    {"asin", mineAsin, mpfr_asin, 0x3f800000u, Symmetry::odd},
    {"log", mineLog, mpfr_log, 0x7f800000u, Symmetry::positiveOnly},
};

// Any NaN matches any other, whatever its bits. All else is compared by bits, because == would let
// -0 pass for +0.
bool same(float a, float b) {
  if (a != a) return b != b;
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// One worker's MPFR state. The constructor sets the exponent range, which MPFR keeps per thread
// when built thread-safe, so a Checker has to be created on the thread that uses it. It refers to
// the Function without copying it.
struct Checker {
  explicit Checker(const Function& fn) : f(fn) {
    // MPFR takes significands from 0.5 up to 1, so its exponents are one above the usual ones: the
    // smallest subnormal, 2^-149, is 0.5 * 2^-148, and the largest float lies just below 2^128.
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    mpfr_init2(in, 24);
    mpfr_init2(out, 24);
  }
  ~Checker() {
    mpfr_clear(in);
    mpfr_clear(out);
  }
  // A copy would clear the same two MPFR numbers a second time.
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  float reference(float x) {
    mpfr_set_flt(in, x, MPFR_RNDN);
    // t tells which way the result was rounded. mpfr_subnormalize needs it to round again to the
    // fewer bits of a subnormal without a double rounding error.
    int t = f.reference(out, in, MPFR_RNDN);
    mpfr_subnormalize(out, t, MPFR_RNDN);
    return mpfr_get_flt(out, MPFR_RNDN);
  }

  // Checks x >= 0 and -x; returns the number of mismatches, noting them.
  int check(std::uint32_t bits, std::vector<std::string>& notes) {
    const float x = std::bit_cast<float>(bits);
    const float want = reference(x);
    int bad = 0;
    const float got = f.mine(x);
    if (!same(got, want)) {
      ++bad;
      note(notes, x, got, want);
    }
    const float minus = -x;
    // Negating want also turns 0 into -0, which same tells apart, so an odd function must keep the
    // sign of zero. For log, -0 must give the same as +0, and other negative arguments NaN.
    const float wantMinus = f.symmetry == Symmetry::odd    ? -want
                            : f.symmetry == Symmetry::even ? want
                            : bits == 0                    ? want
                                        : std::numeric_limits<float>::quiet_NaN();
    const float gotMinus = f.mine(minus);
    if (!same(gotMinus, wantMinus)) {
      ++bad;
      note(notes, minus, gotMinus, wantMinus);
    }
    return bad;
  }

  void note(std::vector<std::string>& notes, float x, float got, float want) const {
    // Limits the lines kept, not the count: check has already added the mismatch.
    if (notes.size() >= 20) return;
    char line[160];
    std::snprintf(line, sizeof line, "  %s(%a) [0x%08x]: got %a [0x%08x], want %a [0x%08x]", f.name,
                  static_cast<double>(x), std::bit_cast<std::uint32_t>(x), static_cast<double>(got),
                  std::bit_cast<std::uint32_t>(got), static_cast<double>(want),
                  std::bit_cast<std::uint32_t>(want));
    notes.emplace_back(line);
  }

  const Function& f;
  mpfr_t in;
  mpfr_t out;
};

struct Result {
  std::uint64_t checked = 0;
  std::uint64_t mismatches = 0;
  std::vector<std::string> notes;
};

// Shares one function's arguments among the threads and adds up their results. Workers claim
// blocks of 65536 from next until count is reached: a sample of 100000 is the blocks 0 to 65535
// and 65536 to 99999. With sample 0 the index is the bit pattern itself; otherwise it just counts
// draws.
Result run(const Function& f, unsigned threads, std::uint64_t sample) {
  Result result;
  std::mutex lock;
  std::atomic<std::uint64_t> next{0};
  constexpr std::uint64_t block = 1 << 16;
  const std::uint64_t count = sample != 0 ? sample : std::uint64_t{f.lastPositive} + 1;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    // t is captured by value because the loop goes on changing it while the worker runs. The rest
    // is shared by reference and outlives the workers, which are joined below.
    workers.emplace_back([&, t] {
      Checker checker(f);
      // A different seed for each thread, or they would all draw the same arguments.
      std::mt19937 random(12345 + t);
      std::vector<std::string> notes;
      std::uint64_t bad = 0;
      std::uint64_t done = 0;
      for (;;) {
        const std::uint64_t start = next.fetch_add(block);
        if (start >= count) break;
        const std::uint64_t end = std::min(count, start + block);
        for (std::uint64_t i = start; i < end; ++i) {
          const std::uint32_t bits =
              sample != 0
                  ? static_cast<std::uint32_t>(random() % (f.lastPositive + std::uint64_t{1}))
                  : static_cast<std::uint32_t>(i);
          bad += static_cast<std::uint64_t>(checker.check(bits, notes));
          // check tries both x and -x.
          done += 2;
        }
      }
      // Beyond the domain (asin past 1) up to infinity, both signs: NaN.
      for (std::uint64_t b = std::uint64_t{f.lastPositive} + 1 + t; sample == 0 && b <= 0x7f800000u;
           b += threads) {
        // Only asin gets this far, as the other domains already end at infinity. Each thread
        // starts at its own offset and steps by the number of threads, so no pattern is done
        // twice.
        for (std::uint32_t s : {0u, 0x80000000u}) {
          const float x = std::bit_cast<float>(s | static_cast<std::uint32_t>(b));
          const float got = f.mine(x);
          ++done;
          // Only a NaN differs from itself, so equality here means a wrong answer.
          if (got == got) {
            ++bad;
            checker.note(notes, x, got, std::numeric_limits<float>::quiet_NaN());
          }
        }
      }
      // NaN patterns, both signs, split between the threads.
      for (std::uint32_t m = 1 + t; m < (1u << 23); m += threads) {
        for (std::uint32_t s : {0u, 0x80000000u}) {
          const float x = std::bit_cast<float>(s | 0x7f800000u | m);
          const float got = f.mine(x);
          ++done;
          if (got == got) {
            ++bad;
            checker.note(notes, x, got, x);
          }
        }
      }
      // Taken once per worker, after its work is done; until then the counts and notes are its
      // own.
      std::lock_guard<std::mutex> guard(lock);
      result.checked += done;
      result.mismatches += bad;
      for (auto& n : notes) {
        if (result.notes.size() < 20) result.notes.push_back(std::move(n));
      }
    });
  }
  for (auto& w : workers) w.join();
  // Workers finish in no fixed order, so the notes are sorted as text.
  std::sort(result.notes.begin(), result.notes.end());
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const Function*> chosen;
  std::uint64_t sample = 0;
  // hardware_concurrency may return 0 when the number is unknown.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option without its value falls through to the name search and ends in the usage message.
    if (a == "--sample" && i + 1 < argc) {
      // Text that is no number reads as 0, which means every argument.
      sample = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--threads" && i + 1 < argc) {
      threads = static_cast<unsigned>(std::max(1ul, std::strtoul(argv[++i], nullptr, 10)));
    } else {
      const auto* f = std::find_if(std::begin(functions), std::end(functions),
                                   [&](const Function& fn) { return a == fn.name; });
      if (f == std::end(functions)) {
        std::fprintf(stderr,
                     "usage: %s [sin|cos|tan|atan|asin|log ...] [--sample N] [--threads N]\n",
                     argv[0]);
        // 2 keeps a wrong call apart from the 1 of a mismatch.
        return 2;
      }
      chosen.push_back(f);
    }
  }
  if (chosen.empty()) {
    for (const auto& f : functions) chosen.push_back(&f);
  }
  std::printf("MPFR %s, %u threads, %s\n", mpfr_get_version(), threads,
              sample != 0 ? "random arguments" : "every float argument");
  std::uint64_t total = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (const Function* f : chosen) {
    const auto start = std::chrono::steady_clock::now();
    // Functions are checked one after another, with the threads all on the same one, so the time
    // printed is that function's own.
    const Result r = run(*f, threads, sample);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%-5s %10llu arguments (MPFR up to 0x%08x, the negatives by symmetry, NaNs): "
        "%llu mismatches, %.1f s\n",
        f->name, static_cast<unsigned long long>(r.checked), f->lastPositive,
        static_cast<unsigned long long>(r.mismatches), seconds);
    for (const auto& n : r.notes) std::printf("%s\n", n.c_str());
    // Shows each function's result as soon as it is done, even when the output goes to a pipe or a
    // file.
    std::fflush(stdout);
    total += r.mismatches;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("total: %llu mismatches, %.1f s\n", static_cast<unsigned long long>(total), seconds);
  return total == 0 ? 0 : 1;
}
