#pragma once
// One decoded POST to the work endpoint, its head already checked.

#include <chrono>
#include <string>
#include <string_view>

#include "service/text/form_body.h"

namespace codeswap {

struct ActionRequest {
  const FormBody& form;
  std::string client;                // the peer's address, for the per-client limits
  std::string_view accept_encoding;  // as the request sent it, for the kept replies
  // When the service had read the request: a reply that waits counts its wait from here.
  std::chrono::steady_clock::time_point received = std::chrono::steady_clock::now();
};

}  // namespace codeswap
