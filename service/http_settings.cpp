#include "service/http_settings.h"

#include <algorithm>

namespace codeswap {

void apply_http_settings(httplib::Server& server, int threads, std::size_t max_body_bytes) {
  const auto count = static_cast<std::size_t>(std::max(1, threads));
  server.new_task_queue = [count] { return new httplib::ThreadPool(count); };
  server.set_payload_max_length(max_body_bytes);
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(5);
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  server.set_tcp_nodelay(true);
}

}  // namespace codeswap
