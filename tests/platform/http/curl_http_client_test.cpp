#include "platform/http/curl_http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "tests/platform/http/loopback_server_fixture.h"

namespace platform {

namespace {

using namespace std::chrono_literals;

// A loopback service with an echo, any status on demand, and replies held back until the test
// releases them (so that order and time-outs are provoked, not timed).
class CurlHttpClientTest : public ::testing::Test {
 protected:
  CurlHttpClientTest() {
    server_.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        received_body_ = request.body;
        received_type_ = request.get_header_value("Content-Type");
        received_method_ = request.method;
        received_encodings_ = request.get_header_value("Accept-Encoding");
      }
      // The server compresses this reply when the client offers a coding it knows.
      response.set_content("echo:" + request.body, "text/plain");
    });
    server_.Post(R"(/status/(\d+))",
                 [](const httplib::Request& request, httplib::Response& response) {
                   response.status = std::stoi(request.matches[1]);
                   if (response.status != 204)
                     response.set_content("page for " + request.matches[1].str(), "text/html");
                 });
    server_.Post(
        R"(/held/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
          const std::string name = request.matches[1];
          std::unique_lock lock(mutex_);
          arrived_.insert(name);
          changed_.notify_all();
          // Bounded, so that a client that never gives up cannot hang the server's shutdown.
          changed_.wait_for(lock, 10s, [&] { return released_.count(name) > 0 || release_all_; });
          response.set_content("held:" + name, "text/plain");
        });
    server_.Post(
        "/.*", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    // One request per connection: a kept-alive connection would hold one of the few server
    // threads and queue the other requests behind it.
    server_.set_keep_alive_max_count(1);
    loopback_ = std::make_unique<LoopbackServer>(server_);
  }

  ~CurlHttpClientTest() override {
    release_all();
    loopback_.reset();
  }

  std::string url(std::string_view path) const { return loopback_->url(path); }

  void release(const std::string& name) {
    std::lock_guard lock(mutex_);
    released_.insert(name);
    changed_.notify_all();
  }
  void release_all() {
    std::lock_guard lock(mutex_);
    release_all_ = true;
    changed_.notify_all();
  }
  // Drives the client until the server holds request `name`, so it is truly in flight. Replies
  // polled meanwhile go to `polled_`.
  bool drive_until_arrived(HttpClient& client, const std::string& name) {
    for (int round = 0; round < 300; ++round) {
      {
        std::lock_guard lock(mutex_);
        if (arrived_.count(name) > 0) return true;
      }
      client.wait_for_any(20ms);
      for (HttpReply& reply : client.poll()) polled_.push_back(std::move(reply));
    }
    return false;
  }

  httplib::Server server_;
  std::unique_ptr<LoopbackServer> loopback_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> arrived_;
  std::set<std::string> released_;
  bool release_all_ = false;
  std::string received_body_;
  std::string received_type_;
  std::string received_method_;
  std::string received_encodings_;
  std::vector<HttpReply> polled_;
};

TEST_F(CurlHttpClientTest, PostsTheBodyAsAFormAndReturnsTheReply) {
  CurlHttpClient client;
  // The body is a temporary: the client must keep its own copy until it is sent.
  const int id = client.post(
      url("/echo"), "Action=GetList&s=0a1b&email=a.b-c_d@e.fg&pad=" + std::string(4000, 'x'));
  const HttpReply reply = await_reply(client, id);

  EXPECT_EQ(reply.id, id);
  EXPECT_EQ(reply.status, 200);
  EXPECT_TRUE(reply.ok());
  std::lock_guard lock(mutex_);
  EXPECT_EQ(received_method_, "POST");
  EXPECT_EQ(received_type_, "application/x-www-form-urlencoded");
  EXPECT_EQ(received_body_,
            "Action=GetList&s=0a1b&email=a.b-c_d@e.fg&pad=" + std::string(4000, 'x'));
  EXPECT_EQ(reply.result, "echo:" + received_body_);
}

TEST_F(CurlHttpClientTest, AsksForCompressedRepliesAndHandsThemOnDecoded) {
  CurlHttpClient client;
  const std::string body = "Action=GetList&pad=" + std::string(4000, 'y');
  const HttpReply reply = await_reply(client, client.post(url("/echo"), body));
  EXPECT_EQ(reply.status, 200) << reply.error;
  EXPECT_TRUE(reply.result == "echo:" + body) << reply.result.size();
  std::lock_guard lock(mutex_);
  EXPECT_NE(received_encodings_.find("gzip"), std::string::npos) << received_encodings_;
}

TEST_F(CurlHttpClientTest, AnEmptyBodyIsStillAPost) {
  CurlHttpClient client;
  const HttpReply reply = await_reply(client, client.post(url("/echo"), ""));
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.result, "echo:");
  std::lock_guard lock(mutex_);
  EXPECT_EQ(received_method_, "POST");
  EXPECT_EQ(received_body_, "");
}

TEST_F(CurlHttpClientTest, OnlyA2xxStatusIsASuccess) {
  struct Case {
    int served;
    int status;
    const char* result;
  };
  const Case cases[] = {
      {200, 200, "page for 200"},    {201, 201, "page for 201"},    {204, 204, ""},
      {301, HttpReply::kFailed, ""}, {400, HttpReply::kFailed, ""}, {404, HttpReply::kFailed, ""},
      {500, HttpReply::kFailed, ""}, {503, HttpReply::kFailed, ""},
  };
  CurlHttpClient client;
  std::map<int, const Case*> by_id;
  for (const Case& c : cases) {
    by_id[client.post(url("/status/" + std::to_string(c.served)), "a=1")] = &c;
  }
  std::set<int> ids;
  for (const auto& [id, c] : by_id) ids.insert(id);
  const std::vector<HttpReply> replies = collect_replies(client, ids);
  ASSERT_EQ(replies.size(), by_id.size());
  for (const HttpReply& reply : replies) {
    const Case& c = *by_id.at(reply.id);
    SCOPED_TRACE(c.served);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.result, c.result);
    EXPECT_EQ(reply.ok(), c.status != HttpReply::kFailed);
    EXPECT_EQ(reply.error.empty(), reply.ok());
  }
}

TEST_F(CurlHttpClientTest, UnreachableOrUnusableUrlsFail) {
  RefusingPort refusing;
  const std::string refused = "http://127.0.0.1:" + std::to_string(refusing.port) + "/work.php";
  const std::string urls[] = {
      refused,
      "not a url",
      "",
      "file:///etc/hostname",
      "ftp://127.0.0.1:" + std::to_string(refusing.port) + "/",
      "https://127.0.0.1:" + std::to_string(refusing.port) + "/",
  };
  CurlHttpClient client;
  for (const std::string& target : urls) {
    SCOPED_TRACE(target);
    const HttpReply reply = await_reply(client, client.post(target, "a=1"));
    EXPECT_EQ(reply.status, HttpReply::kFailed);
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.result, "");
    EXPECT_NE(reply.error, "");
    EXPECT_NE(reply.error, "no reply");
  }
  EXPECT_TRUE(client.idle());
}

TEST_F(CurlHttpClientTest, ASlowServerFailsAtTheTotalTimeOut) {
  CurlHttpClient::Settings settings;
  settings.total_timeout = 1s;
  CurlHttpClient client(settings);
  const HttpReply reply = await_reply(client, client.post(url("/held/slow"), "a=1"));
  EXPECT_EQ(reply.status, HttpReply::kFailed);
  EXPECT_EQ(reply.result, "");
  EXPECT_NE(reply.error, "no reply");
}

TEST_F(CurlHttpClientTest, RepliesArriveInTheOrderTheyFinish) {
  CurlHttpClient client;
  const int first = client.post(url("/held/first"), "n=1");
  ASSERT_TRUE(drive_until_arrived(client, "first"));
  EXPECT_TRUE(polled_.empty());
  const int second = client.post(url("/echo"), "n=2");

  const std::vector<HttpReply> early = collect_replies(client, {second});
  ASSERT_EQ(early.size(), 1u);
  EXPECT_EQ(early[0].id, second);
  EXPECT_EQ(early[0].result, "echo:n=2");
  EXPECT_EQ(client.pending(), 1u);

  release("first");
  const HttpReply late = await_reply(client, first);
  EXPECT_EQ(late.status, 200);
  EXPECT_EQ(late.result, "held:first");
  EXPECT_TRUE(client.idle());
}

TEST_F(CurlHttpClientTest, ManyRequestsInFlightEachGetTheirOwnReply) {
  CurlHttpClient client;
  std::map<int, std::string> bodies;
  // Twelve stays within the test server's accept backlog; more only wait for SYN retries.
  for (int n = 0; n < 12; ++n) {
    const std::string body = "n=" + std::to_string(n);
    bodies[client.post(url("/echo"), body)] = body;
  }
  EXPECT_EQ(client.pending(), bodies.size());
  std::set<int> ids;
  for (const auto& [id, body] : bodies) ids.insert(id);
  const std::vector<HttpReply> replies = collect_replies(client, ids);
  ASSERT_EQ(replies.size(), bodies.size());
  for (const HttpReply& reply : replies) {
    EXPECT_EQ(reply.result, "echo:" + bodies.at(reply.id));
  }
  EXPECT_TRUE(client.idle());
  EXPECT_TRUE(client.poll().empty());
}

TEST_F(CurlHttpClientTest, PollAndAShortWaitDoNotBlockOnASlowServer) {
  CurlHttpClient client;
  const int id = client.post(url("/held/slow"), "a=1");
  ASSERT_TRUE(drive_until_arrived(client, "slow"));

  // Were poll() to wait for the transfer, it would return the reply after the server's hold.
  EXPECT_TRUE(client.poll().empty());
  EXPECT_FALSE(client.wait_for_any(50ms));
  EXPECT_EQ(client.pending(), 1u);
  EXPECT_FALSE(client.idle());

  release("slow");
  EXPECT_TRUE(client.wait_for_any(10s));
  EXPECT_EQ(client.pending(), 1u);  // ready, but not yet handed out
  const std::vector<HttpReply> replies = client.poll();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].id, id);
  EXPECT_TRUE(client.idle());
  EXPECT_FALSE(client.wait_for_any(10s));  // nothing pending: returns at once
}

TEST_F(CurlHttpClientTest, HandlesAreNonZeroAndNeverReused) {
  std::set<int> seen;
  for (int round = 0; round < 2; ++round) {
    CurlHttpClient clients[2];
    for (CurlHttpClient& client : clients) {
      const std::set<int> ids = {client.post(url("/echo"), "a"), client.post("not a url", "a")};
      for (int id : ids) {
        EXPECT_NE(id, 0);
        EXPECT_TRUE(seen.insert(id).second) << id;
      }
      EXPECT_EQ(collect_replies(client, ids).size(), 2u);
    }
  }
}

TEST_F(CurlHttpClientTest, DestroyingTheClientWithRequestsInFlightIsSafe) {
  {
    CurlHttpClient client;
    client.post(url("/held/abandoned"), "a=1");
    client.post(url("/echo"), "b=2");
    client.post("not a url", "c=3");
    ASSERT_TRUE(drive_until_arrived(client, "abandoned"));
  }
  // A fresh client still works once the abandoned transfer is gone.
  release("abandoned");
  CurlHttpClient client;
  EXPECT_EQ(await_reply(client, client.post(url("/echo"), "d=4")).result, "echo:d=4");
}

}  // namespace

}  // namespace platform
