#pragma once
// A small direct-mapped cache of the calling thread's own. Every request on every event loop
// asks for the same few kept things again; a shared cache costs a lock and a shared counter per
// ask, and with several loops those cache lines go back and forth between cores. Here a hit
// touches nothing another thread writes. Each owner draws a serial, so a slot filled for an
// owner that is gone never answers for a new one.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace codeswap {

template <class Key, class Value, std::size_t kSlots = 256, class Hash = std::hash<Key>>
class ThreadSlots {
 public:
  ThreadSlots() : serial_(next_serial()) {}
  ThreadSlots(const ThreadSlots&) = delete;
  ThreadSlots& operator=(const ThreadSlots&) = delete;

  // What this thread kept for `key`, or nullptr. Valid until this thread keeps another value in
  // the same slot.
  const Value* find(const Key& key) const {
    const Slot& slot = slot_of(key);
    return slot.serial == serial_ && slot.key == key ? &slot.value : nullptr;
  }

  void keep(const Key& key, Value value) const {
    Slot& slot = slot_of(key);
    slot.serial = serial_;
    slot.key = key;
    slot.value = std::move(value);
  }

 private:
  struct Slot {
    std::uint64_t serial = 0;
    Key key{};
    Value value{};
  };

  static std::uint64_t next_serial() {
    static std::atomic<std::uint64_t> serials{0};
    return ++serials;
  }

  // One set per Key and Value on each thread, shared by every owner of that kind.
  static std::array<Slot, kSlots>& slots() {
    thread_local std::array<Slot, kSlots> slots;
    return slots;
  }

  static Slot& slot_of(const Key& key) { return slots()[Hash{}(key) % kSlots]; }

  const std::uint64_t serial_;
};

}  // namespace codeswap
