#pragma once
// The --database-url of a PostgreSQL store. A password never goes in it: flags show in process
// lists and URLs end up in logs, so libpq takes the password from PGPASSWORD or ~/.pgpass.

#include <string>

namespace codeswap {

// What is wrong with the URL given with `flag`, for the operator, or empty when it will do.
std::string database_url_problem(const std::string& url,
                                 const std::string& flag = "--database-url");

}  // namespace codeswap
