#include "service/descriptor_limit.h"

#include <sys/resource.h>

#include <algorithm>
#include <climits>

namespace codeswap {

namespace {

// Standard streams, both listeners and the spare descriptor kept to shed connections with,
// the change watch or listener, an outbox file being written, a resolver's socket, and slack.
constexpr long kFixedDescriptors = 64;
// Per event loop or mail worker: the loop's own three (epoll, its wake-up, its timers), a store
// connection (an SQLite file with its WAL and shared memory, or a PostgreSQL socket) and a
// mail connection.
constexpr long kPerThread = 8;

}  // namespace

long descriptor_limit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 1024;
  if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur > static_cast<rlim_t>(LONG_MAX)) {
    return LONG_MAX;
  }
  return static_cast<long>(files.rlim_cur);
}

long raise_descriptor_limit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  return descriptor_limit();
}

int connection_cap(long descriptors, int threads, int workers, int requested) {
  const long reserved = kFixedDescriptors + kPerThread * (std::max(1, threads) + workers);
  long cap = std::clamp(descriptors - reserved, 1L, static_cast<long>(INT_MAX));
  if (requested > 0) cap = std::min<long>(cap, requested);
  return static_cast<int>(cap);
}

}  // namespace codeswap
