#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One finished request. `status` is the HTTP status (200 to 299) when the request succeeded and
// HttpReply::kFailed for everything else: no connection, DNS, TLS, time-out, a non-2xx status.
// `result` is the body of a success and always empty for a failure, so a failed reply can never be
// read as a good one; `error` says why it failed, for the debug log.
struct HttpReply {
  static constexpr int kFailed = -1;

  int id = 0;
  int status = kFailed;
  std::string result;
  std::string error;

  bool ok() const { return status >= 200 && status < 300; }
};

// Asynchronous HTTP POST, driven from the scene loop: post() starts a request and returns its
// handle, poll() (once per frame, never blocking) hands out the replies finished since the last
// call. Not thread-safe: one loop owns a client.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a POST of `body` (a form-shaped text) to `url`. The handle is never 0 and never reused
  // within the process, whichever client hands it out. Every post gets exactly one reply.
  virtual int post(const std::string& url, const std::string& body) = 0;

  // The replies finished since the last poll, in the order they finished.
  virtual std::vector<HttpReply> poll() = 0;

  // Requests whose replies poll() has not handed out yet.
  virtual std::size_t pending() const = 0;
  bool idle() const { return pending() == 0; }

  // Blocks until poll() has at least one reply to hand out, or `timeout` has passed. Returns
  // whether a reply is ready; returns false at once when nothing is pending.
  virtual bool wait_for_any(std::chrono::milliseconds timeout) = 0;

 protected:
  static int next_handle();
};

// The build's real client: libcurl on the desktop, the browser's fetch in a page. Past
// `total_timeout` a request fails.
std::unique_ptr<HttpClient> make_system_http_client(std::chrono::milliseconds total_timeout);

}  // namespace platform
