#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/http/http_client.h"

namespace platform {

// An HttpClient for tests of the code that makes requests: it records every post and hands out
// the replies a test pushes, at the next poll. Nothing goes over the network.
class ScriptedHttpClient : public HttpClient {
 public:
  struct Post {
    int id = 0;
    std::string url;
    std::string body;
  };

  int post(const std::string& url, const std::string& body) override;
  std::vector<HttpReply> poll() override;
  std::size_t pending() const override;
  // Nothing arrives by itself: true only when a pushed reply is waiting.
  bool wait_for_any(std::chrono::milliseconds timeout) override;

  // Queues a reply for request `id`; status 200 and `result` for a success.
  void reply(int id, std::string result, int status = 200);
  // Queues a failure for request `id`.
  void fail(int id);

  // Every post so far, in order.
  std::vector<Post> posts;

 private:
  std::vector<HttpReply> queued_;
  std::unordered_set<int> answered_;
};

}  // namespace platform
