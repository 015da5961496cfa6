#include "platform/http/scripted_http_client.h"

#include <utility>

namespace platform {

int ScriptedHttpClient::post(const std::string& url, const std::string& body) {
  const int id = next_handle();
  posts.push_back({id, url, body});
  return id;
}

std::vector<HttpReply> ScriptedHttpClient::poll() {
  for (const HttpReply& reply : queued_) answered_.insert(reply.id);
  return std::exchange(queued_, {});
}

std::size_t ScriptedHttpClient::pending() const {
  std::size_t waiting = 0;
  for (const Post& post : posts) waiting += answered_.count(post.id) == 0 ? 1 : 0;
  return waiting;
}

bool ScriptedHttpClient::wait_for_any(std::chrono::milliseconds) { return !queued_.empty(); }

void ScriptedHttpClient::reply(int id, std::string result, int status) {
  HttpReply reply;
  reply.id = id;
  if (status >= 200 && status < 300) {
    reply.status = status;
    reply.result = std::move(result);
  } else {
    reply.error = "HTTP status " + std::to_string(status);
  }
  queued_.push_back(std::move(reply));
}

void ScriptedHttpClient::fail(int id) {
  HttpReply reply;
  reply.id = id;
  reply.error = "scripted failure";
  queued_.push_back(std::move(reply));
}

}  // namespace platform
