#pragma once
// One decoded POST to the work endpoint, its head already checked.

#include <string>

#include "service/text/form_body.h"

namespace codeswap {

struct ActionRequest {
  const FormBody& form;
  std::string client;  // the peer's address, for the per-client limits
};

}  // namespace codeswap
