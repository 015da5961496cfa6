#include "service/store/store_summary.h"

#include "service/store/store_transaction.h"

namespace codeswap {

namespace {

std::int64_t count(StoreConnection& connection, const char* sql) {
  auto query = connection.query(sql);
  return query.next() ? query.int64(0) : 0;
}

}  // namespace

StoreSummary summarize_store(ConnectionPool& pool) {
  StoreSummary summary;
  auto connection = pool.acquire();
  StoreTransaction transaction(*connection, TransactionKind::Read);
  {
    auto query = connection->query(
        "SELECT g.id, g.name, CASE WHEN g.position IS NULL THEN 0 ELSE 1 END, "
        "(SELECT COUNT(*) FROM codes c WHERE c.game_id = g.id) FROM games g "
        "ORDER BY 3 DESC, g.position, g.id");
    while (query.next()) {
      summary.games.push_back(
          StoreSummary::Game{query.int64(0), query.text(1), query.int64(2) != 0, query.int64(3)});
    }
  }
  {
    // Demo players are names, never addresses.
    auto query = connection->query(
        "SELECT COALESCE(SUM(CASE WHEN email LIKE '%@%' THEN 1 ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN email LIKE '%@%' AND validated = 1 THEN 1 ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN email LIKE '%@%' AND blocked = 1 THEN 1 ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN email LIKE '%@%' THEN 0 ELSE 1 END), 0) FROM users");
    if (query.next()) {
      summary.players = query.int64(0);
      summary.validated_players = query.int64(1);
      summary.blocked_players = query.int64(2);
      summary.demo_players = query.int64(3);
    }
  }
  summary.promotions = count(*connection, "SELECT COUNT(*) FROM promotions");
  summary.codes = count(*connection, "SELECT COUNT(*) FROM codes");
  summary.copies = count(*connection, "SELECT COUNT(*) FROM copies");
  summary.removed_codes = count(*connection, "SELECT COUNT(*) FROM removed_codes");
  transaction.commit();
  return summary;
}

}  // namespace codeswap
