#pragma once
// Wall-clock time in whole seconds since 1970, injectable so tests can move time without
// sleeping.

#include <atomic>
#include <cstdint>

namespace codeswap {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now_seconds() const = 0;
};

class SystemClock : public Clock {
 public:
  std::int64_t now_seconds() const override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::int64_t start = 1'700'000'000) : now_(start) {}
  std::int64_t now_seconds() const override { return now_.load(); }
  void advance_seconds(std::int64_t seconds) { now_ += seconds; }
  void advance_minutes(std::int64_t minutes) { now_ += minutes * 60; }

 private:
  std::atomic<std::int64_t> now_;
};

}  // namespace codeswap
