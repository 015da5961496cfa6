#pragma once
// A loopback HTTP client on a bare socket, for what a library client never does: send from
// another 127.x address, trickle bytes, pipeline, half-close, send malformed heads.

#include <chrono>
#include <string>
#include <vector>

namespace codeswap {

// The smallest whole request: the service's health check.
inline const std::string kHealthRequest = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

class RawClient {
 public:
  struct Reply {
    int status = 0;
    std::string head;
    std::string body;
  };

  // Connects from `source` (any 127.x.y.z address) to the service's port.
  RawClient(int port, const std::string& source = "127.0.0.1");
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool send(const std::string& bytes);
  void shut_write();
  // Reads `count` whole replies (Content-Length framed), fewer if the connection ends or the
  // time runs out first.
  std::vector<Reply> read_replies(std::size_t count,
                                  std::chrono::milliseconds within = std::chrono::seconds(5));
  // True when the service closed the connection within the time (bytes sent before are read
  // and dropped).
  bool closed_by_peer(std::chrono::milliseconds within);

 private:
  bool fill(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  std::string pending_;
};

// A POST of `body` to /work.php, as one string.
std::string raw_post(const std::string& body, const std::string& extra_headers = "");

}  // namespace codeswap
