#pragma once

#include <httplib.h>

#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/http/http_client.h"

namespace platform {

// Serves a test's cpp-httplib server on an ephemeral loopback port from construction to
// destruction. Register the routes before constructing it.
class LoopbackServer {
 public:
  explicit LoopbackServer(httplib::Server& server, std::string scheme = "http");
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string url(std::string_view path) const;

 private:
  httplib::Server& server_;
  std::string scheme_;
  int port_ = -1;
  std::thread thread_;
};

// Drives `client` until every request in `ids` has its reply; returns every reply polled meanwhile
// in arrival order. Gives up after a generous guard so that a lost reply fails instead of hanging.
std::vector<HttpReply> collect_replies(HttpClient& client, std::set<int> ids);
HttpReply await_reply(HttpClient& client, int id);

// A TCP port on 127.0.0.1 that is bound but not listening, so connecting to it is refused; held
// for the object's life so that nothing else takes it.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port = -1;

 private:
  int socket_ = -1;
};

}  // namespace platform
