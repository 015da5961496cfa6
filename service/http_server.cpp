#include "service/http_server.h"

#include <sys/socket.h>

#include <algorithm>

namespace codeswap {

namespace {
// The library listens with a backlog of 5, which drops connections when a few dozen clients
// connect at once; the socket's backlog can be raised after the fact.
constexpr int kListenBacklog = 1024;
}  // namespace

HttpServer::HttpServer(int threads, std::size_t max_body_bytes) {
  const auto count = static_cast<std::size_t>(std::max(1, threads));
  new_task_queue = [count] { return new httplib::ThreadPool(count); };
  // The library refuses a body as long as its limit; the limit itself must still pass.
  set_payload_max_length(max_body_bytes + 1);
  set_keep_alive_max_count(1000);
  set_keep_alive_timeout(5);
  set_read_timeout(10, 0);
  set_write_timeout(10, 0);
  set_tcp_nodelay(true);
}

int HttpServer::bind_and_listen(const std::string& host, int port) {
  const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
  if (bound < 0) return -1;
  ::listen(svr_sock_, kListenBacklog);
  return bound;
}

}  // namespace codeswap
