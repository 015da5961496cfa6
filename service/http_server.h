#pragma once
// The cpp-httplib server with the settings the service runs with, shared with the benchmark's
// fixed-body server so that the two are compared on equal terms.

#include <httplib.h>

#include <cstddef>
#include <string>

namespace codeswap {

class HttpServer : public httplib::Server {
 public:
  HttpServer(int threads, std::size_t max_body_bytes);

  // Binds and listens; port 0 picks a free port. Returns the port, or -1.
  int bind_and_listen(const std::string& host, int port);
};

}  // namespace codeswap
