#include "tests/service/raw_client_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

namespace codeswap {

RawClient::RawClient(int port, const std::string& source) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawClient::~RawClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawClient::send(const std::string& bytes) {
  std::size_t done = 0;
  while (fd_ >= 0 && done < bytes.size()) {
    const ssize_t sent = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return fd_ >= 0;
}

void RawClient::shut_write() { ::shutdown(fd_, SHUT_WR); }

bool RawClient::fill(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (fd_ < 0 || left.count() <= 0) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
  char buffer[16384];
  const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  pending_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

std::vector<RawClient::Reply> RawClient::read_replies(std::size_t count,
                                                      std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  std::vector<Reply> replies;
  while (replies.size() < count) {
    const auto head_end = pending_.find("\r\n\r\n");
    if (head_end != std::string::npos) {
      Reply reply;
      reply.head = pending_.substr(0, head_end + 2);
      if (reply.head.rfind("HTTP/1.", 0) == 0) reply.status = std::stoi(reply.head.substr(9, 3));
      std::size_t length = 0;
      // A proxy in front may send its field names in lower case.
      std::string names = reply.head;
      for (char& c : names) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const auto field = names.find("\r\ncontent-length:");
      if (field != std::string::npos) length = std::stoul(reply.head.substr(field + 17));
      if (pending_.size() >= head_end + 4 + length) {
        reply.body = pending_.substr(head_end + 4, length);
        pending_.erase(0, head_end + 4 + length);
        replies.push_back(std::move(reply));
        continue;
      }
    }
    if (!fill(deadline)) break;
  }
  return replies;
}

bool RawClient::closed_by_peer(std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (fd_ < 0) return true;
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
  }
}

std::string raw_post(const std::string& body, const std::string& extra_headers) {
  return "POST /work.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\n" +
         extra_headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace codeswap
