#include "service/actions/action_checks.h"

#include "common/constant_time_equal.h"
#include "common/sha1.h"
#include "service/thread_slots.h"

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
  // The digest of an address never changes, and the same players ask again and again: it is
  // kept under the very text it is the SHA-1 of.
  static const ThreadSlots<std::string, std::string> known;
  const bool read = kind == DigestKind::Read;
  std::string text = read ? salts.read_prefix : salts.write_prefix;
  text.append(*email).append(read ? salts.read_suffix : salts.write_suffix);
  const std::string* expected = known.find(text);
  if (!expected) {
    known.keep(text, sha1_hex(text));
    expected = known.find(text);
  }
  return constant_time_equal(*digest, *expected);
}

}  // namespace codeswap
