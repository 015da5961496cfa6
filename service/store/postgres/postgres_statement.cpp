/*
 * Collects parameters as text and hands them to the connection on the first next(), which fetches
 * the whole result; later calls only move through the rows in memory. The column readers need a
 * next() that returned true. Values bound after that first call are not sent until reset() has
 * cleared the statement and it runs again.
 */
#include "service/store/postgres/postgres_statement.h"

#include <charconv>

#include "service/store/postgres/postgres_connection.h"

namespace codeswap {

// Indexes start at 1. Binding 3 first grows the list to three, with empty strings at 1 and 2 until
// they are bound.
std::string& PostgresStatement::parameter(int index) {
  const auto at = static_cast<std::size_t>(index - 1);
  if (parameters_.size() <= at) parameters_.resize(at + 1);
  return parameters_[at];
}

void PostgresStatement::bind(int index, std::int64_t value) {
  parameter(index) = std::to_string(value);
}

void PostgresStatement::bind(int index, std::string_view text) { parameter(index) = text; }

void PostgresStatement::bind(int index, double value) {
  // Every digit that tells doubles apart, so that the value read back is the one written.
  char text[32];
  // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
  const auto written = std::to_chars(text, text + sizeof text, value);
  parameter(index).assign(text, written.ptr);
}

bool PostgresStatement::next() {
  if (!ran_) {
    rows_ = connection_.run_prepared(name_, parameters_);
    ran_ = true;
    row_ = 0;
  } else {
    ++row_;
  }
  // An empty result gives 0 < 0, so the first call already returns false.
  return row_ < rows_.size();
}

std::int64_t PostgresStatement::int64(int column) const {
  const auto field = rows_[row_][column];
  return field.is_null() ? 0 : field.as<std::int64_t>();
}

std::string PostgresStatement::text(int column) const {
  const auto field = rows_[row_][column];
  return field.is_null() ? std::string() : std::string(field.c_str(), field.size());
}

double PostgresStatement::real(int column) const {
  const auto field = rows_[row_][column];
  return field.is_null() ? 0 : field.as<double>();
}

bool PostgresStatement::is_null(int column) const { return rows_[row_][column].is_null(); }

void PostgresStatement::reset() {
  parameters_.clear();
  rows_.clear();
  ran_ = false;
}

}  // namespace codeswap
