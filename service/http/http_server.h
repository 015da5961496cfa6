#pragma once
// The service's HTTP/1.1 server: event-driven on Boost.Asio with Boost.Beast's parser, so an
// open connection costs a socket and a buffer, never a thread. Idle and slow connections are
// bounded by time (a deadline for a whole request, an idle time-out between requests) and by
// number (per client address and in all); heads are bounded in size and field count. Requests
// are answered in order on each connection, pipelined or not. Each loop thread answers its own
// connections' requests itself, which saves two thread hand-overs per request; requests that
// may wait long go to a small pool of workers instead.

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "service/http/http_exchange.h"
#include "service/http/service_reply.h"

namespace codeswap {

struct HttpServerSettings {
  int loop_threads = 16;   // event loops, one thread each; a connection stays on one loop
  int worker_threads = 4;  // for requests that may wait on another server
  std::size_t max_body_bytes = 16 * 1024;
  std::size_t max_head_bytes = 16 * 1024;  // request line and header fields together
  std::size_t max_header_fields = 100;
  std::chrono::milliseconds request_timeout{10'000};  // from a request's first byte to its end
  std::chrono::milliseconds idle_timeout{5'000};      // between requests on a kept connection
  std::chrono::milliseconds write_timeout{10'000};
  int max_connections_per_client = 64;
  int max_connections = 20'000;  // in all; kept below the descriptor limit by the caller
  // Peers whose X-Forwarded-For names the client (a load balancer in front).
  std::set<std::string> trusted_proxies;
};

// What the access log gets for every answered request. Method and path are escaped: control
// bytes and bytes above 0x7e appear as \xNN.
struct HttpLogEntry {
  std::string client;
  std::string method;
  std::string path;
  int status = 0;
  std::size_t body_bytes = 0;
};

class HttpServer {
 public:
  using Handler = std::function<ServiceReply(const HttpRequest&)>;
  // True for a request whose handling may wait on another server (a mail server): it is
  // handled on a worker thread, so that its loop goes on serving its other connections.
  using MayWait = std::function<bool(const HttpRequest&)>;
  using Logger = std::function<void(const HttpLogEntry&)>;

  // `handler` answers every request; `logger`, when set, sees each answer before it is sent.
  HttpServer(HttpServerSettings settings, Handler handler, MayWait may_wait = {},
             Logger logger = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; port 0 picks a free port. Returns the port, or -1.
  int bind_and_listen(const std::string& host, int port);
  // Serves until stop(). False when nothing was bound.
  bool run();
  // Thread-safe; run() returns soon after.
  void stop();
  bool is_running() const { return running_; }

 private:
  class Connection;
  friend class Connection;

  void wait_to_accept(std::size_t loop);
  void accept_waiting(std::size_t loop);
  ServiceReply answer(const HttpRequest& request) const;
  // Out of descriptors: frees the spare one to take the oldest waiting connection and close
  // it. False when there was none to take or no spare.
  bool shed_waiting_connection(boost::asio::ip::tcp::acceptor& acceptor);
  bool admit(const std::string& peer);
  void release(const std::string& peer);
  std::string client_of(const std::string& peer, const std::string& forwarded_for) const;

  HttpServerSettings settings_;
  Handler handler_;
  MayWait may_wait_;
  Logger logger_;

  std::mutex connections_mutex_;
  std::map<std::string, int> connections_by_peer_;
  int connections_ = 0;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopped_{false};
  std::mutex spare_mutex_;
  int spare_descriptor_ = -1;  // kept open for shedding connections when none are left

  // Declared last, so that connections still queued in them go before the counts above.
  std::vector<std::unique_ptr<boost::asio::io_context>> loops_;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>>
      keep_running_;
  std::vector<std::unique_ptr<boost::asio::ip::tcp::acceptor>> acceptors_;  // one on each loop
  boost::asio::thread_pool workers_;
};

}  // namespace codeswap
