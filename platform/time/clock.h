#pragma once
// The clocks the app reads: a microsecond counter and the local date-time.
// Headless runs and tests use ManualClock, which moves only when told, so runs repeat exactly.

#include <cstdint>

namespace platform {

// A local calendar date and time, to the second.
struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // Seconds since 1970-01-01 00:00:00, counting the fields as if they were UTC.
  int64_t to_seconds() const;
  static DateTime from_seconds(int64_t seconds);
  bool operator==(const DateTime&) const = default;
};

// Whole minutes from `from` to `to` (negative when `to` is earlier), truncated toward zero.
int64_t minutes_between(const DateTime& from, const DateTime& to);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t micros() const = 0;
  virtual DateTime now() const = 0;
};

// The system's clocks.
class RealClock : public Clock {
 public:
  int64_t micros() const override;
  DateTime now() const override;
};

// Virtual time: starts at a given date-time and advances only through advance().
class ManualClock : public Clock {
 public:
  explicit ManualClock(DateTime start = DateTime{2026, 1, 1, 12, 0, 0}) : start_(start) {}
  int64_t micros() const override { return micros_; }
  DateTime now() const override;
  void advance(int64_t micros) { micros_ += micros; }
  void set_start(DateTime start) { start_ = start; }

 private:
  DateTime start_;
  int64_t micros_ = 0;
};

}  // namespace platform
