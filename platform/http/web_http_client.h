#pragma once

#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/http/http_client.h"

namespace platform {

// The HttpClient of a page: the browser's fetch, through emscripten's fetch API. Replies arrive
// between frames from the browser's event loop; poll() hands them out on the next frame.
class WebHttpClient : public HttpClient {
 public:
  explicit WebHttpClient(std::chrono::milliseconds total_timeout);
  ~WebHttpClient() override;
  WebHttpClient(const WebHttpClient&) = delete;
  WebHttpClient& operator=(const WebHttpClient&) = delete;

  int post(const std::string& url, const std::string& body) override;
  std::vector<HttpReply> poll() override;
  std::size_t pending() const override { return in_flight_.size() + ready_.size(); }
  // A page cannot block: replies come only between frames.
  bool wait_for_any(std::chrono::milliseconds) override { return !ready_.empty(); }

  struct Transfer;
  void finish(Transfer* transfer, HttpReply reply);

 private:
  std::chrono::milliseconds total_timeout_;
  std::unordered_set<Transfer*> in_flight_;
  std::vector<HttpReply> ready_;
};

}  // namespace platform
