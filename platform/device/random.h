#pragma once
// Random numbers for effects and choices. Seeded explicitly, the sequence is the same on every
// machine and compiler (the mapping to ranges is our own, not the library's distributions), so
// headless runs repeat exactly.

#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}

  void seed(uint64_t value) { engine_.seed(value); }
  // A real number from 0 up to, but not including, `limit` (negative limits mirror).
  double real_below(double limit);
  double real_between(double low, double high);
  // A whole number from 0 to `limit`, both included (a negative limit counts down to it).
  int64_t integer_up_to(int64_t limit);
  // A whole number from `low` to `high`, both included, in either order.
  int64_t integer_between(int64_t low, int64_t high);

 private:
  uint64_t below(uint64_t bound);  // uniform in [0, bound), bound > 0
  double unit();                   // uniform in [0, 1)

  std::mt19937_64 engine_;
};

// A seed from the system's entropy, for window runs that should differ from run to run.
uint64_t entropy_seed();

}  // namespace platform
