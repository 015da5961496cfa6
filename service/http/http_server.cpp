#include "service/http/http_server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "service/http/field_spaces.h"
#include "service/http/reply_head.h"
#include "service/http/request_reading.h"
#include "service/text/log_escape.h"

namespace codeswap {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

namespace {

constexpr auto kLingerAfterClose = std::chrono::seconds(2);
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

// Asio's own completion conditions hand the socket at most 64 KB a call, so a kept 185 KB reply
// took three sendmsg with a trip through the event loop between them; the socket's buffer
// takes it in one.
struct AsMuchAsTheSocketTakes {
  std::size_t operator()(const boost::system::error_code& error, std::size_t) const {
    return error ? 0 : std::numeric_limits<std::size_t>::max();
  }
};

std::string address_text(const net::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()).to_string();
  }
  return address.to_string();
}

std::optional<std::string> parse_address(std::string_view text) {
  text = without_field_spaces(text);
  boost::system::error_code error;
  const auto address = net::ip::make_address(std::string(text), error);
  if (error) return std::nullopt;
  return address_text(address);
}

// Every X-Forwarded-For field in order, as one list: a proxy may add its own field after the
// client's instead of extending it, and the client's must not be taken for the proxy's.
std::string forwarded_for(const http::request<http::string_body>& message) {
  std::string list;
  const auto fields = message.equal_range("X-Forwarded-For");
  for (auto it = fields.first; it != fields.second; ++it) {
    if (!list.empty()) list += ',';
    list.append(it->value().data(), it->value().size());
  }
  return list;
}

}  // namespace

class HttpServer::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(HttpServer& server, tcp::socket socket, std::string peer)
      : server_(server),
        stream_(std::move(socket)),
        peer_(std::move(peer)),
        buffer_(read_buffer_limit(server.settings_)) {}
  ~Connection() { server_.release(peer_); }

  void start() { wait_for_request(); }

 private:
  const HttpServerSettings& settings() const { return server_.settings_; }

  // Between requests only the idle time-out runs; the request's own deadline starts with its
  // first byte. Bytes already read (a pipelined request) start it at once.
  void wait_for_request() {
    if (buffer_.size() > 0) return read_head();
    stream_.expires_after(settings().idle_timeout);
    stream_.async_read_some(
        buffer_.prepare(kFirstRead),
        [self = shared_from_this()](beast::error_code error, std::size_t length) {
          if (error) return self->close();
          self->buffer_.commit(length);
          self->read_head();
        });
  }

  void read_head() {
    parser_.emplace();
    limit_parser(*parser_, settings());
    stream_.expires_after(settings().request_timeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->on_head(error);
                            });
  }

  void on_head(beast::error_code error) {
    if (error) return refuse_after(error);
    if (const auto refusal = check_head(*parser_, settings())) return refuse(*refusal);
    const auto& request = parser_->get();
    if (parser_->is_done()) return dispatch();
    if (beast::iequals(request[http::field::expect], "100-continue")) {
      auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                        request.version());
      http::async_write(stream_, *interim,
                        [self = shared_from_this(), interim](beast::error_code error, std::size_t) {
                          if (error) return self->close();
                          self->read_body();
                        });
      return;
    }
    read_body();
  }

  void read_body() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (error) return self->refuse_after(error);
                       self->dispatch();
                     });
  }

  // A request that could not be read: refused with a reason where the client may still be
  // listening, else dropped.
  void refuse_after(beast::error_code error) {
    if (const auto refusal = codeswap::refusal_after(error)) return refuse(*refusal);
    close();
  }

  void refuse(const Refusal& refusal) {
    keep_alive_ = false;
    if (parser_ && parser_->is_header_done()) {
      const auto& request = parser_->get();
      method_ = std::string(request.method_string());
      path_ = std::string(request.target().substr(0, request.target().find('?')));
      version_ = request.version();
    }
    respond(ServiceReply::refusal(refusal.status, refusal.reason));
  }

  void dispatch() {
    auto& message = parser_->get();
    keep_alive_ = message.keep_alive();
    version_ = message.version();
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string_view target(message.target().data(), message.target().size());
    const auto question = target.find('?');
    request.path = std::string(target.substr(0, question));
    if (question != std::string_view::npos)
      request.query = std::string(target.substr(question + 1));
    request.client = server_.client_of(peer_, forwarded_for(message));
    request.if_none_match = std::string(message[http::field::if_none_match]);
    request.accept_encoding = std::string(message[http::field::accept_encoding]);
    request.origin = std::string(message[http::field::origin]);
    request.sec_fetch_site = std::string(message["Sec-Fetch-Site"]);
    request.received = std::chrono::steady_clock::now();
    request.body = std::move(message.body());
    method_ = request.method;
    path_ = request.path;
    client_ = request.client;
    parser_.reset();

    if (!server_.may_wait_ || !server_.may_wait_(request)) {
      return respond(server_.answer(request));
    }
    net::post(server_.workers_, [self = shared_from_this(), request = std::move(request)] {
      ServiceReply reply = self->server_.answer(request);
      net::post(self->stream_.get_executor(),
                [self, reply = std::move(reply)]() mutable { self->respond(std::move(reply)); });
    });
  }

  void respond(ServiceReply reply) {
    if (server_.logger_) {
      server_.logger_(HttpLogEntry{client_.empty() ? peer_ : client_,
                                   method_.empty() ? "-" : escape_for_log(method_),
                                   path_.empty() ? "-" : escape_for_log(path_), reply.status,
                                   reply.kept ? reply.kept->body.size() : reply.body.size()});
    }
    if (reply.kept) return send_kept(std::move(reply.kept));
    const std::size_t length = reply.body.size();
    if (write_reply_head(head_, reply, version_, keep_alive_, length)) {
      body_ = method_ == "HEAD" ? std::string() : std::move(reply.body);
      const std::array<net::const_buffer, 2> buffers = {net::buffer(head_), net::buffer(body_)};
      stream_.expires_after(settings().write_timeout);
      net::async_write(stream_, buffers, AsMuchAsTheSocketTakes{},
                       [self = shared_from_this()](beast::error_code error, std::size_t) {
                         self->on_written(error);
                       });
      return;
    }
    auto response = std::make_shared<http::response<http::string_body>>();
    response->version(version_);
    response->result(static_cast<unsigned>(reply.status));
    response->set(http::field::content_type, reply.content_type);
    for (const auto& [name, value] : reply.headers) response->set(name, value);
    response->keep_alive(keep_alive_);
    if (method_ != "HEAD") response->body() = std::move(reply.body);
    // A 304 has no body, and a length there would describe the one it stands for.
    if (reply.status != 304) response->content_length(length);
    stream_.expires_after(settings().write_timeout);
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](beast::error_code error, std::size_t) {
                        self->on_written(error);
                      });
  }

  // A kept reply's fields and bytes go out as they are, in one gather write: nothing is
  // copied or formatted for it but the status line and Connection.
  void send_kept(std::shared_ptr<const SentForm> form) {
    static constexpr std::string_view kStatus11 = "HTTP/1.1 200 OK\r\n";
    static constexpr std::string_view kStatus10 = "HTTP/1.0 200 OK\r\n";
    std::string_view connection;
    if (version_ >= 11 && !keep_alive_) connection = "Connection: close\r\n";
    if (version_ < 11 && keep_alive_) connection = "Connection: keep-alive\r\n";
    const std::array<net::const_buffer, 5> buffers = {
        net::buffer(version_ >= 11 ? kStatus11 : kStatus10), net::buffer(form->fields),
        net::buffer(connection), net::buffer(std::string_view("\r\n")),
        net::buffer(method_ == "HEAD" ? std::string_view() : std::string_view(form->body))};
    stream_.expires_after(settings().write_timeout);
    net::async_write(stream_, buffers, AsMuchAsTheSocketTakes{},
                     [self = shared_from_this(), form](beast::error_code error, std::size_t) {
                       self->on_written(error);
                     });
  }

  void on_written(beast::error_code error) {
    body_ = std::string();  // an idle connection holds no reply
    if (error) return close();
    method_.clear();
    path_.clear();
    client_.clear();
    if (!keep_alive_) return close_after_reply();
    wait_for_request();
  }

  // Half-closes and reads what the client still sends for a moment, so that closing with
  // unread bytes does not reset the connection before the client has read the reply.
  void close_after_reply() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerAfterClose);
    drain();
  }

  void drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) return self->close();
                              self->drain();
                            });
  }

  void close() {
    beast::error_code ignored;
    stream_.socket().close(ignored);
  }

  HttpServer& server_;
  beast::tcp_stream stream_;
  std::string peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  bool keep_alive_ = false;
  unsigned version_ = 11;
  std::string method_;
  std::string path_;
  std::string client_;
  // The reply being written, when its head is ours (kept between requests for their room).
  std::string head_;
  std::string body_;
};

HttpServer::HttpServer(HttpServerSettings settings, Handler handler, MayWait may_wait,
                       Logger logger)
    : settings_(std::move(settings)),
      handler_(std::move(handler)),
      may_wait_(std::move(may_wait)),
      logger_(std::move(logger)),
      workers_(static_cast<std::size_t>(std::max(1, settings_.worker_threads))) {
  for (int i = 0; i < std::max(1, settings_.loop_threads); ++i) {
    loops_.push_back(std::make_unique<net::io_context>(1));
    keep_running_.emplace_back(loops_.back()->get_executor());
  }
  spare_descriptor_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

HttpServer::~HttpServer() {
  stop();
  workers_.join();
  if (spare_descriptor_ >= 0) ::close(spare_descriptor_);
}

ServiceReply HttpServer::answer(const HttpRequest& request) const {
  try {
    return handler_ ? handler_(request) : ServiceReply::refusal(404, "not found");
  } catch (const std::exception&) {
    return ServiceReply::refusal(503, "unavailable");
  }
}

int HttpServer::bind_and_listen(const std::string& host, int port) {
  if (port < 0 || port > 65535 || !acceptors_.empty()) return -1;
  boost::system::error_code error;
  tcp::endpoint endpoint;
  if (const auto address = net::ip::make_address(host, error); !error) {
    endpoint = tcp::endpoint(address, static_cast<unsigned short>(port));
  } else {
    tcp::resolver resolver(*loops_.front());
    const auto found = resolver.resolve(host, std::to_string(port), error);
    if (error || found.empty()) return -1;
    endpoint = *found.begin();
  }
  // Sockets that share a port must each ask to; a port another server listens on is refused
  // first, or this one would quietly take a share of its connections.
  if (endpoint.port() != 0) {
    tcp::acceptor probe(*loops_.front());
    probe.open(endpoint.protocol(), error);
    if (!error) probe.set_option(net::socket_base::reuse_address(true), error);
    if (!error) probe.bind(endpoint, error);
    if (error) return -1;
  }
  // Every loop accepts on a socket of its own, so that no loop hands connections to the others
  // and the kernel spreads them out.
  using reuse_port = net::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;
  for (auto& loop : loops_) {
    auto acceptor = std::make_unique<tcp::acceptor>(*loop);
    acceptor->open(endpoint.protocol(), error);
    if (!error) acceptor->set_option(net::socket_base::reuse_address(true), error);
    if (!error) acceptor->set_option(reuse_port(true), error);
    if (!error) acceptor->bind(endpoint, error);
    if (!error) acceptor->listen(net::socket_base::max_listen_connections, error);
    if (!error) acceptor->non_blocking(true, error);
    if (error) {
      acceptors_.clear();
      return -1;
    }
    endpoint.port(acceptor->local_endpoint().port());  // port 0 picked one: the others share it
    acceptors_.push_back(std::move(acceptor));
  }
  return endpoint.port();
}

bool HttpServer::run() {
  if (acceptors_.empty() || stopped_) return false;
  for (std::size_t i = 0; i < loops_.size(); ++i) wait_to_accept(i);
  running_ = true;
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < loops_.size(); ++i) {
    threads.emplace_back([this, i] { loops_[i]->run(); });
  }
  loops_.front()->run();
  for (auto& thread : threads) thread.join();
  running_ = false;
  return true;
}

void HttpServer::stop() {
  stopped_ = true;
  for (auto& loop : loops_) loop->stop();
}

void HttpServer::wait_to_accept(std::size_t index) {
  acceptors_[index]->async_wait(
      tcp::acceptor::wait_read, [this, index](boost::system::error_code error) {
        if (error == net::error::operation_aborted || !acceptors_[index]->is_open()) return;
        accept_waiting(index);
      });
}

// Takes every connection waiting on this loop's socket, then waits for more; each connection
// stays on this loop for its life.
void HttpServer::accept_waiting(std::size_t index) {
  tcp::acceptor& acceptor = *acceptors_[index];
  for (;;) {
    boost::system::error_code error;
    tcp::socket socket = acceptor.accept(*loops_[index], error);
    if (error == net::error::would_block || error == net::error::try_again) break;
    if (error == net::error::no_descriptors ||
        error == boost::system::errc::too_many_files_open_in_system) {
      // Out of descriptors: the waiting client is told at once, and the loop moves on to the
      // next one instead of trying this one again and again.
      if (shed_waiting_connection(acceptor)) continue;
    }
    if (error == net::error::connection_aborted) continue;
    if (error) {
      // Nothing could be shed (or another failure): wait a moment instead of spinning.
      auto timer = std::make_shared<net::steady_timer>(*loops_[index], kAcceptRetry);
      timer->async_wait([this, timer, index](boost::system::error_code) { wait_to_accept(index); });
      return;
    }
    boost::system::error_code ignored;
    const auto remote = socket.remote_endpoint(ignored);
    std::string peer = address_text(remote.address());
    if (!ignored && admit(peer)) {
      socket.set_option(tcp::no_delay(true), ignored);
      std::make_shared<Connection>(*this, std::move(socket), std::move(peer))->start();
    } else {
      socket.close(ignored);
    }
  }
  wait_to_accept(index);
}

bool HttpServer::shed_waiting_connection(boost::asio::ip::tcp::acceptor& acceptor) {
  // One spare for every loop: the loops take turns with it.
  std::lock_guard lock(spare_mutex_);
  if (spare_descriptor_ < 0) return false;
  ::close(spare_descriptor_);
  const int waiting = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
  if (waiting >= 0) ::close(waiting);
  spare_descriptor_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  return waiting >= 0;
}

bool HttpServer::admit(const std::string& peer) {
  std::lock_guard lock(connections_mutex_);
  if (connections_ >= settings_.max_connections) return false;
  const auto it = connections_by_peer_.find(peer);
  const int mine = it == connections_by_peer_.end() ? 0 : it->second;
  // A load balancer carries many players' connections.
  if (mine >= settings_.max_connections_per_client && !settings_.trusted_proxies.count(peer)) {
    return false;
  }
  ++connections_by_peer_[peer];
  ++connections_;
  return true;
}

void HttpServer::release(const std::string& peer) {
  std::lock_guard lock(connections_mutex_);
  const auto it = connections_by_peer_.find(peer);
  if (it == connections_by_peer_.end()) return;
  --connections_;
  if (--it->second == 0) connections_by_peer_.erase(it);
}

std::string HttpServer::client_of(const std::string& peer, const std::string& forwarded_for) const {
  if (forwarded_for.empty() || !settings_.trusted_proxies.count(peer)) return peer;
  // The nearest address that is not one of our own proxies is the one a player could not forge.
  std::string_view rest = forwarded_for;
  while (!rest.empty()) {
    const auto comma = rest.rfind(',');
    const std::string_view item = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
    const auto address = parse_address(item);
    if (!address) return peer;
    if (!settings_.trusted_proxies.count(*address)) return *address;
  }
  return peer;
}

}  // namespace codeswap
