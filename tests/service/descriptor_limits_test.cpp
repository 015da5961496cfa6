// The service started as systemd or a shell starts it, at a soft limit of 1,024 descriptors:
// it raises the limit, keeps its connections below it with room for its store and listeners,
// and closes connections past that at once, while those it holds are served.

#include <sys/resource.h>

#include <memory>
#include <regex>

#include "common/request_digest.h"
#include "tests/service/child_process_fixture.h"
#include "tests/service/raw_client_fixture.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class DescriptorLimits : public ServiceFixture {
 protected:
  // The service as a process of its own on a free port, started at this descriptor limit.
  void start_process(rlimit files, int threads) {
    raise_own_descriptor_limit();  // this side holds as many connections as the service
    service_port = free_loopback_port();
    process_log = folder / "service.log";
    process = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            CODESWAP_SERVICE_PROGRAM, "--listen", "127.0.0.1:" + std::to_string(service_port),
            "--data-dir", (folder / "process").string(), "--catalogue", config.catalogue_file,
            "--threads", std::to_string(threads), "--idle-timeout", "120", "--quiet"},
        process_log.string(), files);
    ASSERT_TRUE(wait_until_listening(service_port, *process)) << read_file(process_log);
  }
  // The figures of the start-up line: connections at most, and the descriptor limit.
  std::pair<long, long> announced() const {
    const std::string text = read_file(process_log);
    std::smatch match;
    if (!std::regex_search(text, match,
                           std::regex("at most (\\d+) connections of (\\d+) descriptors"))) {
      ADD_FAILURE() << text;
      return {0, 0};
    }
    return {std::stol(match[1]), std::stol(match[2])};
  }
  static bool served(RawClient& client, const std::string& request, int status) {
    if (!client.send(request)) return false;
    const auto replies = client.read_replies(1);
    return replies.size() == 1 && replies[0].status == status;
  }
  std::string get_list_request() const {
    return raw_post("Action=GetList&s=" + action_digest(DigestSalts{}, "GetList") +
                    "&android=1&ios=0&winphone=0");
  }

  int service_port = 0;
  std::filesystem::path process_log;
  std::unique_ptr<ChildProcess> process;
};

TEST_F(DescriptorLimits, AtASoftLimitOf1024ManyOpenConnectionsLeaveOthersServed) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  ASSERT_GE(files.rlim_max, 2048u) << "the hard limit leaves no room to raise the soft one";
  const rlim_t hard = files.rlim_max;
  files.rlim_cur = 1024;
  start_process(files, 4);
  const auto [cap, descriptors] = announced();
  EXPECT_EQ(descriptors, static_cast<long>(hard));
  EXPECT_GE(cap, 1300);

  // 20 addresses with 60 connections each, all held open and each served.
  std::vector<std::unique_ptr<RawClient>> held;
  for (int address = 1; address <= 20; ++address) {
    for (int i = 0; i < 60; ++i) {
      held.push_back(
          std::make_unique<RawClient>(service_port, "127.0.7." + std::to_string(address)));
      ASSERT_TRUE(held.back()->connected()) << held.size();
    }
  }
  for (std::size_t i = 0; i < held.size(); ++i) {
    ASSERT_TRUE(served(*held[i], kHealthRequest, 200)) << "held connection " << i;
  }
  // A player from another address is answered meanwhile, the store included.
  RawClient player(service_port, "127.0.8.1");
  ASSERT_TRUE(player.send(get_list_request()));
  const auto replies = player.read_replies(1);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].status, 200);
  EXPECT_NE(replies[0].body.find("Alpha Game"), std::string::npos);
  RawClient health(service_port, "127.0.8.2");
  EXPECT_TRUE(served(health, kHealthRequest, 200));
}

// Where the hard limit itself is low, the cap keeps room below it: connections past the cap
// are closed at once, the held ones and the store keep working, and a closed one frees a place.
TEST_F(DescriptorLimits, PastTheCapNewConnectionsAreClosedAndHeldOnesServed) {
  start_process(rlimit{256, 256}, 2);
  const auto [cap, descriptors] = announced();
  EXPECT_EQ(descriptors, 256);
  ASSERT_GT(cap, 0);
  ASSERT_LT(cap, 200);

  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 200; ++i) {
    held.push_back(
        std::make_unique<RawClient>(service_port, "127.0.9." + std::to_string(1 + i / 50)));
  }
  // The loops accept on sockets of their own, in no order between them: `cap` of the
  // connections are held and the rest shut at once.
  std::vector<std::unique_ptr<RawClient>> kept;
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (served(*held[i], kHealthRequest, 200)) {
      kept.push_back(std::move(held[i]));
    } else {
      ASSERT_TRUE(held[i]->closed_by_peer(std::chrono::seconds(5))) << "connection " << i;
    }
  }
  EXPECT_EQ(static_cast<long>(kept.size()), cap);
  held = std::move(kept);
  for (std::size_t i = 0; i < held.size(); ++i) {
    ASSERT_TRUE(served(*held[i], get_list_request(), 200)) << i;
  }
  held.pop_back();
  // The freed place goes to the next to come, once the service has seen the close.
  bool answered = false;
  for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
    RawClient next(service_port, "127.0.9.9");
    answered = served(next, kHealthRequest, 200);
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace codeswap
