/*
 * Cuts a database URL into scheme, authority and query, without decoding it, and answers the first
 * problem found as text that begins with the flag.
 */
#include "service/store/postgres/database_url.h"

#include <string_view>

namespace codeswap {

std::string database_url_problem(const std::string& url, const std::string& flag) {
  std::string_view rest = url;
  bool scheme = false;
  for (const std::string_view prefix : {"postgresql://", "postgres://"}) {
    if (rest.substr(0, prefix.size()) == prefix) {
      rest.remove_prefix(prefix.size());
      scheme = true;
      break;
    }
  }
  if (!scheme) return flag + " must start with postgresql://";
  const auto query = rest.find('?');
  const std::string_view authority = rest.substr(0, std::min(rest.find('/'), query));
  // The last @ ends the user info: in user:pw@host:5432 a colon stands before it, while in
  // user@host:5432 the only colon belongs to the port and passes.
  const auto at = authority.rfind('@');
  const bool password_in_user_info =
      at != std::string_view::npos && authority.substr(0, at).find(':') != std::string_view::npos;
  bool password_parameter = false;
  if (query != std::string_view::npos) {
    const std::string_view parameters = rest.substr(query + 1);
    for (std::size_t start = 0; start <= parameters.size();) {
      // For the last parameter, end falls back to the size, so start then passes it and the loop
      // ends.
      const auto end = std::min(parameters.find('&', start), parameters.size());
      if (parameters.substr(start, end - start).substr(0, 9) == "password=") {
        password_parameter = true;
      }
      start = end + 1;
    }
  }
  if (password_in_user_info || password_parameter) {
    return flag + " must not hold a password: set PGPASSWORD or use a .pgpass file";
  }
  return {};
}

}  // namespace codeswap
