#pragma once
// Kept replies by key, each standing as long as what it was made from is the same. What a
// thread found last stays in slots of its own, so that a hit takes no lock and writes nothing
// another thread reads; a miss looks in the shared table, and only when that one too is stale
// is the reply made again (once by each thread that asks meanwhile, at worst).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "service/http/kept_reply.h"
#include "service/thread_slots.h"

namespace codeswap {

class KeptReplies {
 public:
  // Keys below any game id, which keys its page.
  static constexpr std::int64_t kCataloguePage = 0;
  static constexpr std::int64_t kGetList = -1;
  // An asset compiled in, by the address of its entry: fixed and far below -1.
  static std::int64_t asset(const void* entry) { return -reinterpret_cast<std::intptr_t>(entry); }

  // The reply kept for `key` when it was made from `data` (kept store data, by identity) and
  // `bytes` (anything beside it that the reply shows), else `make()`, a ServiceReply, kept from
  // now on. The data is held with the reply, so that its address cannot name other data
  // meanwhile. Valid until this thread's next call.
  template <class Data, class Make>
  const KeptReply& find_or_make(std::int64_t key, const std::shared_ptr<Data>& data,
                                std::string_view bytes, Make make) {
    const auto made_from = [&](const Entry& entry) {
      return entry.data.get() == static_cast<const void*>(data.get()) && entry.bytes == bytes;
    };
    if (const Entry* mine = slots_.find(key); mine && made_from(*mine)) return *mine->reply;
    Entry entry;
    {
      std::lock_guard lock(mutex_);
      const auto it = shared_.find(key);
      if (it != shared_.end() && made_from(it->second)) entry = it->second;
    }
    if (!entry.reply) {
      entry = Entry{data, std::string(bytes), std::make_shared<const KeptReply>(make())};
      std::lock_guard lock(mutex_);
      shared_[key] = entry;
    }
    slots_.keep(key, std::move(entry));
    return *slots_.find(key)->reply;
  }

 private:
  struct Entry {
    std::shared_ptr<const void> data;
    std::string bytes;
    std::shared_ptr<const KeptReply> reply;
  };
  ThreadSlots<std::int64_t, Entry> slots_;
  std::mutex mutex_;
  std::unordered_map<std::int64_t, Entry> shared_;
};

}  // namespace codeswap
