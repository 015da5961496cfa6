#pragma once
// A statement prepared on a PostgreSQL connection: its parameters are collected, then sent with
// the first next(), which reads the whole result.

#include <cstdint>
#include <pqxx/result>
#include <string>
#include <string_view>
#include <vector>

#include "service/store/store_connection.h"

namespace codeswap {

class PostgresConnection;

class PostgresStatement : public StoreStatement {
 public:
  PostgresStatement(PostgresConnection& connection, std::string name)
      : connection_(connection), name_(std::move(name)) {}

  void bind(int index, std::int64_t value) override;
  void bind(int index, std::string_view text) override;
  void bind(int index, double value) override;
  bool next() override;
  std::int64_t int64(int column) const override;
  std::string text(int column) const override;
  double real(int column) const override;
  bool is_null(int column) const override;
  void reset() override;

 private:
  std::string& parameter(int index);

  PostgresConnection& connection_;
  std::string name_;
  std::vector<std::string> parameters_;
  pqxx::result rows_;
  bool ran_ = false;
  pqxx::result::size_type row_ = 0;
};

}  // namespace codeswap
