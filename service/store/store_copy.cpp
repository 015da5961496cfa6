#include "service/store/store_copy.h"

#include <exception>
#include <filesystem>
#include <string_view>

#include "service/store/postgres/postgres_store.h"
#include "service/store/sqlite/sqlite_store.h"
#include "service/store/store_transaction.h"

namespace codeswap {

namespace {

// Each table in an order that its references allow, with its columns and their kinds:
// i a number, t text, r a real number, n a number that may be NULL.
struct Table {
  const char* name;
  const char* columns;
  const char* kinds;
};
constexpr Table kTables[] = {
    {"games", "id, name, keytype, url, noreciprocal, nouniversal, position", "itttttn"},
    {"promotions", "position, name, keytype, url", "ittt"},
    {"users", "id, email, validated, created_at, last_mail_at, blocked", "itiiii"},
    {"validation_tokens", "token_hash, user_id, expires_at, client, asked_at", "tiiti"},
    {"passes", "pass_hash, user_id, created_at", "tii"},
    {"codes", "id, game_id, user_id, code, submitted_at, list_order", "iiitii"},
    {"copies", "copier_id, code_id, copied_at", "iii"},
    {"removed_codes", "id, game_id, removed_at", "iii"},
    {"pass_windows", "user_id, client, open_until, link_hash", "itit"},
    {"rate_buckets", "name, key, tokens, updated, full_at", "ttrii"},
};

std::string placeholders(std::size_t count) {
  std::string text;
  for (std::size_t i = 1; i <= count; ++i) text += (i > 1 ? ", ?" : "?") + std::to_string(i);
  return text;
}

std::int64_t copy_table(StoreConnection& from, StoreConnection& to, const Table& table) {
  const std::size_t columns = std::string_view(table.kinds).size();
  auto rows = from.query(std::string("SELECT ") + table.columns + " FROM " + table.name);
  const std::string insert = std::string("INSERT INTO ") + table.name + " (" + table.columns +
                             ") VALUES (" + placeholders(columns) + ")";
  // A NULL goes in through a statement that leaves its column out, to its default of NULL.
  std::int64_t copied = 0;
  while (rows.next()) {
    std::string sql = insert;
    const bool null_last =
        table.kinds[columns - 1] == 'n' && rows.is_null(static_cast<int>(columns) - 1);
    if (null_last) {
      const std::string all = table.columns;
      sql = std::string("INSERT INTO ") + table.name + " (" + all.substr(0, all.rfind(',')) +
            ") VALUES (" + placeholders(columns - 1) + ")";
    }
    auto row = to.query(sql);
    for (std::size_t c = 0; c < columns - (null_last ? 1 : 0); ++c) {
      const int column = static_cast<int>(c);
      switch (table.kinds[c]) {
        case 't':
          row.bind(column + 1, rows.text(column));
          break;
        case 'r':
          row.bind(column + 1, rows.real(column));
          break;
        default:
          row.bind(column + 1, rows.int64(column));
      }
    }
    row.run();
    ++copied;
  }
  return copied;
}

}  // namespace

StoreCopy copy_store(ConnectionPool& from, ConnectionPool& to) {
  StoreCopy copy;
  try {
    auto source = from.acquire();
    auto target = to.acquire();
    StoreTransaction reading(*source, TransactionKind::Read);  // one consistent picture
    StoreTransaction writing(*target, TransactionKind::Write);
    for (const auto& table : kTables) {
      auto query = target->query(std::string("SELECT COUNT(*) FROM ") + table.name);
      if (query.next() && query.int64(0) != 0) {
        copy.error = std::string("the target store is not empty: ") + table.name + " has rows";
        return copy;
      }
    }
    for (const auto& table : kTables) copy.rows += copy_table(*source, *target, table);
    writing.commit();
  } catch (const std::exception& error) {
    copy.rows = 0;
    copy.error = error.what();
  }
  return copy;
}

StoreCopy copy_sqlite_store(const std::string& path, const std::string& url) {
  StoreCopy copy;
  if (!std::filesystem::is_regular_file(path)) {
    copy.error = "no SQLite store at " + path;
    return copy;
  }
  try {
    auto from = open_sqlite_store(path);
    auto to = open_postgres_store(url, 1);
    return copy_store(*from, *to);
  } catch (const std::exception& error) {
    copy.error = error.what();
  }
  return copy;
}

}  // namespace codeswap
