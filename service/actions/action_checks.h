#pragma once
// Checks that several actions share: required pairs and the address digest "a".

#include <initializer_list>
#include <optional>
#include <string>

#include "common/digest_salts.h"
#include "service/http/service_reply.h"
#include "service/text/form_body.h"

namespace codeswap {

// A refusal naming the first pair that is missing, or nothing when all are there.
std::optional<ServiceReply> require_pairs(const FormBody& form,
                                          std::initializer_list<const char*> names);

enum class DigestKind { Read, Write };

// True when pair "a" is the read or write digest of pair "email", compared in constant time.
bool has_address_digest(const FormBody& form, const DigestSalts& salts, DigestKind kind);

}  // namespace codeswap
