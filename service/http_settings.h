#pragma once
// The cpp-httplib settings the service runs with, shared with the benchmark's fixed-body
// server so that the two are compared on equal terms.

#include <httplib.h>

#include <cstddef>

namespace codeswap {

void apply_http_settings(httplib::Server& server, int threads, std::size_t max_body_bytes);

}  // namespace codeswap
