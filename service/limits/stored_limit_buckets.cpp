#include "service/limits/stored_limit_buckets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace codeswap {

namespace {

double refill_per_second(const BucketLimit& limit) {
  return limit.period_seconds > 0 ? static_cast<double>(limit.limit) / limit.period_seconds : 0;
}

}  // namespace

StoredLimitBuckets::StoredLimitBuckets(ConnectionPool& pool, const Clock& clock,
                                       std::initializer_list<BucketLimit> limits,
                                       std::size_t max_keys)
    : pool_(pool), clock_(clock), limits_(limits), max_keys_(max_keys) {}

bool StoredLimitBuckets::in_transaction(StoreConnection* within,
                                        const std::function<bool(StoreConnection&)>& work) {
  if (within) return work(*within);
  bool result = false;
  pool_.write([&](StoreConnection& connection) { result = work(connection); });
  return result;
}

StoredLimitBuckets::Bucket StoredLimitBuckets::refilled(StoreConnection& connection, int limit,
                                                        const std::string& key,
                                                        std::int64_t now) const {
  const BucketLimit& settings = limits_[limit];
  auto query =
      connection.query("SELECT tokens, updated FROM rate_buckets WHERE name = ?1 AND key = ?2");
  query.bind(1, settings.name).bind(2, key);
  if (!query.next()) return Bucket{static_cast<double>(settings.limit), false};
  const auto elapsed = static_cast<double>(std::max<std::int64_t>(0, now - query.int64(1)));
  return Bucket{
      std::min<double>(settings.limit, query.real(0) + elapsed * refill_per_second(settings)),
      true};
}

bool StoredLimitBuckets::room(StoreConnection& connection, int limit, const std::string& key,
                              std::int64_t now) {
  if (limits_[limit].limit <= 0) return true;
  const Bucket bucket = refilled(connection, limit, key, now);
  if (bucket.known) return bucket.tokens >= 1;
  auto query =
      connection.query("SELECT COUNT(*) FROM rate_buckets WHERE name = ?1 AND full_at > ?2");
  query.bind(1, limits_[limit].name).bind(2, now);
  query.next();
  return static_cast<std::size_t>(query.int64(0)) < max_keys_;
}

void StoredLimitBuckets::forget_refilled(StoreConnection& connection, std::int64_t now) {
  // Once a minute, as in memory: the count of keys above needs no sweep, this keeps the table
  // small.
  std::int64_t last = last_sweep_.load();
  if (now - last < 60 || !last_sweep_.compare_exchange_strong(last, now)) return;
  connection.query("DELETE FROM rate_buckets WHERE full_at <= ?1").bind(1, now).run();
}

bool StoredLimitBuckets::has_room(int limit, const std::string& key, StoreConnection* within) {
  if (limits_[limit].limit <= 0) return true;
  const std::int64_t now = clock_.now_seconds();
  if (within) return room(*within, limit, key, now);
  auto connection = pool_.acquire();
  return room(*connection, limit, key, now);
}

bool StoredLimitBuckets::charge_all(std::initializer_list<Charge> charges,
                                    StoreConnection* within) {
  const bool any = std::any_of(charges.begin(), charges.end(), [&](const Charge& charge) {
    return limits_[charge.limit].limit > 0;
  });
  if (!any) return true;
  const std::int64_t now = clock_.now_seconds();
  return in_transaction(within, [&](StoreConnection& connection) {
    // Each bucket is locked on its own, in one order, so charges of other keys go on meanwhile.
    std::vector<std::string> locks;
    for (const auto& charge : charges) {
      if (limits_[charge.limit].limit > 0) {
        locks.push_back(std::string("bucket ") + limits_[charge.limit].name + " " + charge.key);
      }
    }
    std::sort(locks.begin(), locks.end());
    for (const auto& name : locks) connection.lock_for_write(name);
    forget_refilled(connection, now);
    for (const auto& charge : charges) {
      if (!room(connection, charge.limit, charge.key, now)) return false;
    }
    for (const auto& charge : charges) {
      const BucketLimit& settings = limits_[charge.limit];
      if (settings.limit <= 0) continue;
      const double tokens = refilled(connection, charge.limit, charge.key, now).tokens - 1;
      const double rate = refill_per_second(settings);
      const auto full_at =
          now + static_cast<std::int64_t>(std::ceil((settings.limit - tokens) / rate));
      connection
          .query(
              "INSERT INTO rate_buckets (name, key, tokens, updated, full_at) "
              "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (name, key) DO UPDATE SET "
              "tokens = excluded.tokens, updated = excluded.updated, full_at = excluded.full_at")
          .bind(1, settings.name)
          .bind(2, charge.key)
          .bind(3, tokens)
          .bind(4, now)
          .bind(5, full_at)
          .run();
    }
    return true;
  });
}

}  // namespace codeswap
