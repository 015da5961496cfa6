#include "platform/device/random.h"

#include <limits>
#include <utility>

namespace platform {

uint64_t Random::below(uint64_t bound) {
  // Rejection keeps every value equally likely.
  const uint64_t limit =
      std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % bound;
  uint64_t value = engine_();
  while (value >= limit) value = engine_();
  return value % bound;
}

double Random::unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

double Random::real_below(double limit) { return unit() * limit; }

double Random::real_between(double low, double high) { return low + unit() * (high - low); }

int64_t Random::integer_up_to(int64_t limit) { return integer_between(0, limit); }

int64_t Random::integer_between(int64_t low, int64_t high) {
  if (low > high) std::swap(low, high);
  const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
  if (span == std::numeric_limits<uint64_t>::max()) return static_cast<int64_t>(engine_());
  return static_cast<int64_t>(static_cast<uint64_t>(low) + below(span + 1));
}

uint64_t entropy_seed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace platform
