/*
 * Runs an httplib server on a background thread and gathers the replies of an HTTP client polled
 * from the test's own thread. The constructor binds, starts the listening loop and waits for it,
 * so a URL can be requested once the object exists; the destructor stops the loop before joining.
 * A bound socket that never listens supplies the port for refused connections.
 */
#include "tests/platform/http/loopback_server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace platform {

LoopbackServer::LoopbackServer(httplib::Server& server, std::string scheme)
    : server_(server), scheme_(std::move(scheme)) {
  // Bound before the thread starts, so a failed bind throws while there is no thread to join.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("no loopback port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() before the loop runs would be lost and the join would hang.
  while (!server_.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  server_.stop();
  thread_.join();
}

std::string LoopbackServer::url(std::string_view path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<HttpReply> collect_replies(HttpClient& client, std::set<int> ids) {
  std::vector<HttpReply> replies;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ids.empty() && std::chrono::steady_clock::now() < guard) {
    client.wait_for_any(std::chrono::milliseconds(200));
    for (HttpReply& reply : client.poll()) {
      // A reply with an id that was not asked for erases nothing but is still returned, so callers
      // match on id.
      ids.erase(reply.id);
      replies.push_back(std::move(reply));
    }
  }
  return replies;
}

HttpReply await_reply(HttpClient& client, int id) {
  for (HttpReply& reply : collect_replies(client, {id})) {
    if (reply.id == id) return reply;
  }
  HttpReply none;
  none.error = "no reply";
  return none;
}

RefusingPort::RefusingPort() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for a free port; getsockname reads back its choice.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no loopback port");
  }
  port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
  if (socket_ >= 0) ::close(socket_);
}

}  // namespace platform
