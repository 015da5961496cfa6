// A validation mail that never reaches the mail server leaves no trace: no link, no new
// account, and no mail interval that would keep the player waiting for a mail that never came.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

// A loopback TCP socket on a free port; listening when asked to, but never answering.
class LoopbackPort {
 public:
  explicit LoopbackPort(bool listening) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (listening) {
      listen(fd_, 8);
    } else {
      close();  // the port stays free: nobody listens there
    }
  }
  ~LoopbackPort() { close(); }
  // Connections waiting on a listening socket are reset when it closes.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  std::string smtp_url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class MailFailure : public OnEveryStore<> {
 protected:
  // Starts again with mail through SMTP at `url`, or into the outbox when it is empty.
  void restart_with_smtp(const std::string& url) {
    stop();
    config.smtp_url = url;
    start();
  }
  std::int64_t tokens() const { return count("SELECT COUNT(*) FROM validation_tokens"); }
  std::int64_t users() const { return count("SELECT COUNT(*) FROM users"); }
};

TEST_P(MailFailure, AnUnreachableMailServerLeavesNoTrace) {
  ASSERT_EQ(check_email("known@example.com").json["valid"], 2);  // by the outbox
  clock.advance_minutes(10);
  LoopbackPort closed(false);
  restart_with_smtp(closed.smtp_url());
  for (const char* email : {"known@example.com", "new@example.com", "new@example.com"}) {
    const Reply reply = check_email(email);
    EXPECT_EQ(reply.status, 503) << email << " " << reply.body;
    EXPECT_TRUE(reply.json.contains("default")) << email;
  }
  EXPECT_EQ(users(), 1);
  EXPECT_EQ(tokens(), 1);  // the link mailed by the outbox, still good

  restart_with_smtp("");
  EXPECT_EQ(check_email("known@example.com").json["valid"], 3);  // not held up
  EXPECT_EQ(check_email("new@example.com").json["valid"], 2);
}

TEST_P(MailFailure, ADeliveryThatFailsAfterTheReplyIsTakenBack) {
  ASSERT_EQ(check_email("known@example.com").json["valid"], 2);  // by the outbox
  clock.advance_minutes(10);
  LoopbackPort silent(true);
  config.smtp_wait_milliseconds = 0;  // answer before the server does
  restart_with_smtp(silent.smtp_url());
  EXPECT_EQ(check_email("known@example.com").json["valid"], 3);
  EXPECT_EQ(check_email("new@example.com").json["valid"], 2);
  EXPECT_EQ(users(), 2);
  EXPECT_EQ(tokens(), 3);

  silent.close();  // both deliveries fail now
  for (int i = 0; i < 600 && (users() != 1 || tokens() != 1); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(users(), 1);
  EXPECT_EQ(tokens(), 1);
  restart_with_smtp("");
  EXPECT_EQ(check_email("known@example.com").json["valid"], 3);
  EXPECT_EQ(check_email("new@example.com").json["valid"], 2);
}

// A server that accepts and then never answers: a CheckEmail that waits for it hears of the
// failure within its wait, and mails answered before they failed are all taken back together.
TEST_P(MailFailure, AHangingMailServerCostsOneWaitAndItsFailedMailsAreTakenBackTogether) {
  lift_limits(config);
  LoopbackPort hanging(true);
  config.smtp_wait_milliseconds = 2000;
  config.smtp_timeout_milliseconds = 500;
  restart_with_smtp(hanging.smtp_url());
  const Reply waited = check_email("waiting@example.com");
  EXPECT_EQ(waited.status, 503) << waited.body;
  EXPECT_EQ(users(), 0);

  config.smtp_wait_milliseconds = 0;  // answer before the server does
  config.smtp_timeout_milliseconds = 3000;
  restart_with_smtp(hanging.smtp_url());
  std::vector<std::thread> players;
  for (int i = 0; i < 8; ++i) {
    players.emplace_back([this, i] {
      const Reply reply = post(check_email_body("player" + std::to_string(i) + "@example.com"));
      EXPECT_EQ(reply.json["valid"], 2) << reply.body;
    });
  }
  for (auto& player : players) player.join();
  EXPECT_EQ(get_list().status, 200);  // other actions go on meanwhile
  // One after another they would take 24 s; together, about 3.
  for (int i = 0; i < 200 && (users() != 0 || tokens() != 0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(users(), 0);
  EXPECT_EQ(tokens(), 0);
}

CODESWAP_ON_EVERY_STORE(MailFailure);

}  // namespace
}  // namespace codeswap
