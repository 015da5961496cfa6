#include "service/actions/action_checks.h"

#include "common/constant_time_equal.h"
#include "common/request_digest.h"

namespace codeswap {

std::optional<ServiceReply> require_pairs(const FormBody& form,
                                          std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (!form.has(name)) return ServiceReply::refusal(400, std::string("missing ") + name);
  }
  return std::nullopt;
}

bool has_address_digest(const FormBody& form, const DigestSalts& salts, DigestKind kind) {
  const std::string* email = form.find("email");
  const std::string* digest = form.find("a");
  if (!email || !digest) return false;
  const std::string expected =
      kind == DigestKind::Read ? read_digest(salts, *email) : write_digest(salts, *email);
  return constant_time_equal(*digest, expected);
}

}  // namespace codeswap
