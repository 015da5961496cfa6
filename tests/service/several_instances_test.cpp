// Two or more service instances on one PostgreSQL store behave as one service: what one writes
// the others list, and the cool-down, the mail interval, the pass window and the limits hold
// whichever instance a request reaches.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <mutex>

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

// Another instance in this process, on the same configuration and clock.
class Instance {
 public:
  Instance(const ServiceConfig& config, const Clock& clock)
      : runtime_(config, clock, nullptr), port(runtime_.bind("127.0.0.1", 0)) {
    thread_ = std::thread([this] { runtime_.run(); });
    while (!runtime_.running()) std::this_thread::yield();
  }
  ~Instance() {
    runtime_.stop();
    thread_.join();
  }

 private:
  ServiceRuntime runtime_;

 public:
  const int port;

 private:
  std::thread thread_;
};

class SeveralInstances : public ServiceFixture {
 protected:
  SeveralInstances() { store_engine = StoreEngine::Postgres; }
  void SetUp() override {
    ServiceFixture::SetUp();
    b = std::make_unique<Instance>(config, clock);
  }
  void TearDown() override {
    b.reset();
    ServiceFixture::TearDown();
  }
  // Restarts both instances on the configuration as it now is.
  void restart_both() {
    b.reset();
    stop();
    start();
    b = std::make_unique<Instance>(config, clock);
  }
  // Runs a request of the fixture's through instance B instead of A.
  template <typename Request>
  Reply through_b(Request request) {
    const int a = port;
    port = b->port;
    Reply reply = request();
    port = a;
    return reply;
  }
  static std::vector<std::string> codes_in(const Reply& reply) {
    std::vector<std::string> codes;
    if (!reply.json.is_object()) return codes;
    for (const auto& row : reply.json["data"]) codes.push_back(row["code"]);
    return codes;
  }

  std::unique_ptr<Instance> b;
};

TEST_F(SeveralInstances, WhatOnePostsTheOtherListsTopFirst) {
  const std::string pass = validated_pass("poster@example.com");
  const std::string other = validated_pass("other@example.com");
  ASSERT_EQ(post_key("other@example.com", other, "101", "OLDER-1", "0").json["error"], 3);
  // B keeps the list and the catalogue as they are now; A's post must reach them before A
  // answers.
  const std::string public_list = list_codes_body("Email", "0", "101");
  ASSERT_EQ(codes_in(post_to(b->port, public_list)), std::vector<std::string>{"OLDER-1"});
  ASSERT_EQ(post_to(b->port, form_body(head("GetList"))).json["data"][1]["totalcodes"], 1);

  clock.advance_minutes(1);
  ASSERT_EQ(post_key("poster@example.com", pass, "101", "NEWER-1", "0").json["error"], 3);
  const Reply listed = post_to(b->port, public_list);
  EXPECT_EQ(codes_in(listed), (std::vector<std::string>{"NEWER-1", "OLDER-1"})) << listed.body;
  const Reply catalogue = post_to(b->port, form_body(head("GetList")));
  EXPECT_EQ(catalogue.json["data"][1]["totalcodes"], 2) << catalogue.body;
  // Both answer alike, byte for byte.
  EXPECT_EQ(post(public_list).body, post_to(b->port, public_list).body);
  EXPECT_EQ(get_list().body, post_to(b->port, form_body(head("GetList"))).body);

  // And the other way round: a change through B reaches A's kept list.
  clock.advance_minutes(600);
  ASSERT_EQ(post_to(b->port, post_key_body("other@example.com", other, "101", "OLDER-1", "1"))
                .json["error"],
            5);
  const Reply back = post_to(port, public_list);
  EXPECT_EQ(codes_in(back), (std::vector<std::string>{"OLDER-1", "NEWER-1"})) << back.body;

  // A copy through B marks "eachother" in the list A keeps for the copied player.
  const std::string others_view = list_codes_body("other@example.com", other, "101");
  ASSERT_EQ(post(others_view).json["data"][0]["eachother"], 0);
  const std::string older_id = std::to_string(back.json["data"][0]["idd"].get<std::int64_t>());
  const std::string newer_id = std::to_string(back.json["data"][1]["idd"].get<std::int64_t>());
  ASSERT_EQ(post_to(b->port,
                    add_code_body("poster@example.com", pass, "101", newer_id, "1", older_id, "0"))
                .json["ok"],
            1);
  const Reply marked = post_to(port, others_view);
  EXPECT_EQ(marked.json["data"][0]["eachother"], 1) << marked.body;
}

// The listening connections of the instances, oldest first, as the database sees them.
std::vector<std::int64_t> listeners(StoreConnection& store) {
  auto query = store.query(
      "SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
      "AND application_name = 'codeswap-listener' ORDER BY backend_start");
  std::vector<std::int64_t> pids;
  while (query.next()) pids.push_back(query.int64(0));
  return pids;
}

TEST_F(SeveralInstances, AnInstanceWhoseListenerDroppedStillListsWhatTheOthersChange) {
  const std::string pass = validated_pass("poster@example.com");
  const std::string other = validated_pass("other@example.com");
  ASSERT_EQ(post_key("other@example.com", other, "101", "OLDER-1", "0").json["error"], 3);
  const std::string public_list = list_codes_body("Email", "0", "101");
  const std::string others_view = list_codes_body("other@example.com", other, "101");
  const std::string catalogue = form_body(head("GetList"));
  // The list, who copied whom (in the other player's view) and the catalogue.
  const auto b_answers_as_a = [&](const char* when) {
    for (const std::string* body : {&public_list, &others_view, &catalogue}) {
      const Reply from_b = post_to(b->port, *body);
      EXPECT_EQ(from_b.body, post(*body).body) << when << ", asked " << *body;
    }
  };
  b_answers_as_a("before");  // and B keeps them

  // B started after A, so the newer listener is B's. Its connection is cut as a restarted
  // database or a network fault would cut it.
  const auto store = open_store();
  const std::vector<std::int64_t> before = listeners(*store);
  ASSERT_EQ(before.size(), 2u);
  const std::int64_t b_listener = before.back();
  store->query("SELECT pg_terminate_backend(?1)").bind(1, b_listener).run();
  for (int i = 0; i < 600 && listeners(*store).size() > 1; ++i) {  // a safety net
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(listeners(*store), std::vector<std::int64_t>{before.front()});
  b_answers_as_a("while B's listener is down, before the changes");

  // Changes through A that B hears nothing of: a new code and a copy of the other player's.
  ASSERT_EQ(post_key("poster@example.com", pass, "101", "NEWER-1", "0").json["error"], 3);
  const Reply both = post(public_list);
  ASSERT_EQ(codes_in(both), (std::vector<std::string>{"NEWER-1", "OLDER-1"})) << both.body;
  const std::string newer_id = std::to_string(both.json["data"][0]["idd"].get<std::int64_t>());
  const std::string older_id = std::to_string(both.json["data"][1]["idd"].get<std::int64_t>());
  ASSERT_EQ(add_code("poster@example.com", pass, "101", newer_id, "1", older_id, "0").json["ok"],
            1);
  ASSERT_EQ(post(others_view).json["data"][0]["eachother"], 1);
  ASSERT_EQ(post(catalogue).json["data"][1]["totalcodes"], 2);
  b_answers_as_a("while B's listener is down");

  // B listens again on a connection of its own and goes on answering as A does, from what it
  // reads again and then from what it keeps.
  for (int i = 0; i < 600 && listeners(*store).size() < 2; ++i) {  // a safety net
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::vector<std::int64_t> after = listeners(*store);
  ASSERT_EQ(after.size(), 2u) << "B's listener did not come back";
  EXPECT_NE(after.back(), b_listener);
  b_answers_as_a("once B listens again");
  b_answers_as_a("once B listens again, a second time");

  // And it hears what changes from now on.
  ASSERT_EQ(post_key("poster@example.com", pass, "101", "NEWER-2", "0").json["error"], 4);
  b_answers_as_a("after a change heard");
}

TEST_F(SeveralInstances, CoolDownMailIntervalAndPassWindowHoldAcrossInstances) {
  const std::string email = "player@example.com";
  // The mail interval started through A holds through B.
  ASSERT_EQ(check_email(email).json["valid"], 2);
  EXPECT_EQ(post_to(b->port, check_email_body(email)).json, nlohmann::json({{"valid", 0}}));
  ASSERT_EQ(outbox().size(), 1u);

  // The link A mailed opens through B, and the pass goes out once, through either.
  const std::string link = link_target(outbox().at(0));
  EXPECT_EQ(through_b([&] { return get(link); }).status, 200);
  EXPECT_EQ(through_b([&] { return confirm_link(link); }).status, 200);
  const Reply fetched = post_to(b->port, check_email_body(email));
  ASSERT_EQ(fetched.json["valid"], 1) << fetched.body;
  const std::string pass = fetched.json["codi"];
  EXPECT_FALSE(check_email(email).json.contains("codi"));
  EXPECT_FALSE(post_to(b->port, check_email_body(email)).json.contains("codi"));

  // The cool-down started through A holds through B.
  ASSERT_EQ(post_key(email, pass, "101", "MINE-1", "0").json["error"], 3);
  clock.advance_minutes(599);
  EXPECT_EQ(post_to(b->port, post_key_body(email, pass, "101", "MINE-1", "1")).json["error"], 1);
  clock.advance_minutes(1);
  EXPECT_EQ(post_to(b->port, post_key_body(email, pass, "101", "MINE-1", "1")).json["error"], 5);
  EXPECT_EQ(post_key(email, pass, "101", "MINE-1", "1").json["error"], 1);
}

TEST_F(SeveralInstances, LimitsCountOnceWhicheverInstanceIsAsked) {
  config.post_limit_per_address = 3;
  config.mail_limit_per_client = 3;
  restart_both();
  const std::string email = "limited@example.com";
  const std::string pass = validated_pass(email);  // the first mail of this client
  struct Step {
    bool through_b;
    std::string body;
    int status;
  };
  const Step steps[] = {
      {true, post_key_body(email, pass, "101", "K-1", "0"), 200},
      {false, post_key_body(email, pass, "101", "K-2", "0"), 200},
      {true, post_key_body(email, pass, "101", "K-3", "0"), 200},
      {false, post_key_body(email, pass, "101", "K-4", "0"), 429},
      {true, post_key_body(email, pass, "101", "K-4", "0"), 429},
      {true, check_email_body("second@example.com"), 200},
      {false, check_email_body("third@example.com"), 200},
      {true, check_email_body("fourth@example.com"), 429},
      {false, check_email_body("fourth@example.com"), 429},
  };
  for (const auto& step : steps) {
    const Reply reply = step.through_b ? post_to(b->port, step.body) : post(step.body);
    EXPECT_EQ(reply.status, step.status) << step.body << ": " << reply.body;
  }
  clock.advance_minutes(20);  // a third of the hour gives one back, to both
  EXPECT_EQ(post_to(b->port, post_key_body(email, pass, "101", "K-4", "0")).status, 200);
  EXPECT_EQ(post_key(email, pass, "101", "K-5", "0").status, 429);
}

TEST_F(SeveralInstances, ThirtyTwoThreadsOverTwoInstancesLoseAndDoubleNothing) {
  lift_limits(config);
  restart_both();
  constexpr int kThreads = 32;
  constexpr int kCopiesEach = 6;
  std::vector<std::string> emails;
  std::vector<std::string> passes;
  for (int i = 0; i < kThreads; ++i) {
    emails.push_back("t" + std::to_string(i) + "@example.com");
    passes.push_back(validated_pass(emails.back()));
  }
  std::vector<std::string> ids(kThreads);
  std::vector<int> shared(kThreads);
  std::atomic<int> failures{0};
  std::barrier line(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      const int mine = i % 2 ? b->port : port;
      const int theirs = i % 2 ? port : b->port;
      const auto check = [&](const Reply& reply, const char* member, int expected) {
        if (reply.status == 200 && reply.json.value(member, -1) == expected) return;
        if (++failures <= 5) ADD_FAILURE() << member << ": " << reply.status << " " << reply.body;
      };
      line.arrive_and_wait();
      const Reply own =
          post_to(mine, post_key_body(emails[i], passes[i], "101", "C" + std::to_string(i), "0"));
      check(own, "error", 3);
      ids[i] = std::to_string(own.json.value("id_codeadded", 0));
      shared[i] = post_to(theirs, post_key_body(emails[i], passes[i], "102", "SHARED", "0"))
                      .json.value("error", -1);
      line.arrive_and_wait();
      for (int k = 1; k <= kCopiesEach; ++k) {
        const int j = (i + k) % kThreads;
        for (const int instance : {mine, theirs}) {
          check(post_to(instance,
                        add_code_body(emails[i], passes[i], "101", ids[i], "0", ids[j], "0")),
                "ok", 1);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(std::count(shared.begin(), shared.end(), 3), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE game_id = 101"), kThreads);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT id) FROM codes WHERE game_id = 101"), kThreads);
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE game_id = 102"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM copies"), kThreads * kCopiesEach);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT list_order) FROM codes"),
            count("SELECT COUNT(*) FROM codes"));
}

// A port nobody listens on right now, for a service process to take.
int free_port() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

TEST_F(SeveralInstances, AnInstanceKilledUnderLoadLosesNothingItAcknowledged) {
  lift_limits(config);
  restart_both();
  constexpr int kThreads = 16;
  std::vector<std::string> emails;
  std::vector<std::string> passes;
  std::vector<std::string> to_copy;  // each player's code of game 102
  for (int i = 0; i < kThreads; ++i) {
    emails.push_back("k" + std::to_string(i) + "@example.com");
    passes.push_back(validated_pass(emails.back()));
    const Reply posted = post_key(emails[i], passes[i], "102", "COPY-" + std::to_string(i), "0");
    ASSERT_EQ(posted.json["error"], 3) << posted.body;
    to_copy.push_back(std::to_string(posted.json["id_codeadded"].get<std::int64_t>()));
  }

  // The third instance is a process of its own, so that it can die as a crash would kill it.
  const int victim_port = free_port();
  const std::string listen = "127.0.0.1:" + std::to_string(victim_port);
  const std::string data = (folder / "victim").string();
  const pid_t victim = fork();
  if (victim == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the tests
    execl(CODESWAP_SERVICE_PROGRAM, CODESWAP_SERVICE_PROGRAM, "--listen", listen.c_str(),
          "--data-dir", data.c_str(), "--database-url", config.database_url.c_str(), "--quiet",
          "--threads", "4", "--post-limit-client", "0", "--post-limit-network", "0",
          "--post-limit-address", "0", nullptr);
    _exit(127);
  }
  ASSERT_GT(victim, 0);
  // Gone however the test ends.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
    }
  } reaper{victim};
  bool up = false;
  for (int i = 0; i < 600 && !up; ++i) {  // a safety net against a service that never starts
    up = post_to(victim_port, form_body(head("GetList"))).status == 200;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(up) << "the service process did not start";

  // Each player posts a code for two games and copies every other player's code, every
  // other request through the victim while it lives and the rest through A and B.
  struct Acknowledged {
    std::vector<std::pair<std::int64_t, std::string>> posts;  // id, code
    std::vector<std::pair<int, std::string>> copies;          // copier, code id
  };
  std::mutex acknowledged_mutex;
  Acknowledged acknowledged;
  std::atomic<int> answered_by_victim{0};
  std::atomic<bool> killed{false};
  std::atomic<int> survivor_failures{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      struct Done {
        std::atomic<int>& finished;
        ~Done() { ++finished; }
      } done{finished};
      for (int n = 0; n < kThreads + 1; ++n) {
        const bool to_victim = n % 2 == 0 && !killed;
        const int target = to_victim ? victim_port : (n + i) % 4 < 2 ? b->port : port;
        const bool posting = n < 2;
        const std::string code = "K" + std::to_string(i) + "-" + std::to_string(n);
        const int copied = (i + n - 1) % kThreads;
        if (!posting && copied == i) continue;
        const Reply reply = post_to(
            target,
            posting ? post_key_body(emails[i], passes[i], n ? "101" : "103", code, "0")
                    : add_code_body(emails[i], passes[i], "102", "0", "0", to_copy[copied], "0"));
        if (reply.status != 200) {
          if (!to_victim && ++survivor_failures <= 5) {
            ADD_FAILURE() << "a surviving instance failed: " << reply.status << " " << reply.body;
          }
          continue;
        }
        std::lock_guard lock(acknowledged_mutex);
        if (posting) {
          acknowledged.posts.emplace_back(reply.json.value("id_codeadded", std::int64_t{0}), code);
        } else {
          acknowledged.copies.emplace_back(i, to_copy[copied]);
        }
        if (to_victim) ++answered_by_victim;
      }
    });
  }
  // Killed in the middle of the load, once it has acknowledged a good share of it.
  while (answered_by_victim < kThreads * 2 && finished < kThreads) std::this_thread::yield();
  kill(victim, SIGKILL);
  killed = true;
  waitpid(victim, nullptr, 0);
  reaper.pid = 0;  // reaped
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(survivor_failures.load(), 0);
  EXPECT_GT(answered_by_victim.load(), 0);
  for (const auto& [id, code] : acknowledged.posts) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE id = " + std::to_string(id) +
                    " AND code = '" + code + "'"),
              1)
        << code;
  }
  for (const auto& [copier, code_id] : acknowledged.copies) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM copies c JOIN users u ON u.id = c.copier_id "
                    "WHERE u.email = '" +
                    emails[copier] + "' AND c.code_id = " + code_id),
              1)
        << emails[copier] << " copying " << code_id;
  }
  // The survivors go on answering.
  EXPECT_EQ(get_list().status, 200);
  EXPECT_EQ(post_to(b->port, list_codes_body("Email", "0", "103")).status, 200);
}

}  // namespace
}  // namespace codeswap
