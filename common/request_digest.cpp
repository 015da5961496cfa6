/*
 * Builds the three request digests through one helper; they differ only in the salt pair, which
 * keeps a read digest from serving as a write digest.
 */
#include "common/request_digest.h"

#include "common/sha1.h"

namespace codeswap {

namespace {

std::string salted_sha1(const std::string& prefix, std::string_view value,
                        const std::string& suffix) {
  // Joined without separators: with the default salts, "GetList" gives 8 + 7 + 9 = 24 bytes to
  // hash.
  std::string text;
  text.reserve(prefix.size() + value.size() + suffix.size());
  text.append(prefix).append(value).append(suffix);
  return sha1_hex(text);
}

}  // namespace

std::string action_digest(const DigestSalts& salts, std::string_view action) {
  return salted_sha1(salts.action_prefix, action, salts.action_suffix);
}

std::string read_digest(const DigestSalts& salts, std::string_view userid) {
  return salted_sha1(salts.read_prefix, userid, salts.read_suffix);
}

std::string write_digest(const DigestSalts& salts, std::string_view userid) {
  return salted_sha1(salts.write_prefix, userid, salts.write_suffix);
}

}  // namespace codeswap
