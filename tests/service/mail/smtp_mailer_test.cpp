// Delivery through SMTP, against a minimal SMTP server on loopback.

#include "service/mail/smtp_mailer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace codeswap {
namespace {

// Accepts one session and answers just enough SMTP, without STARTTLS or AUTH.
class FakeSmtpServer {
 public:
  FakeSmtpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeSmtpServer() {
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
  // Everything the client sent, once the session is over.
  const std::string& transcript() {
    if (thread_.joinable()) thread_.join();
    return transcript_;
  }

 private:
  void serve() {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    const auto say = [&](const std::string& text) {
      (void)!write(client, text.data(), text.size());
    };
    say("220 fake\r\n");
    std::string pending;
    bool in_data = false;
    char buffer[4096];
    for (;;) {
      const auto size = read(client, buffer, sizeof buffer);
      if (size <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(size));
      transcript_.append(buffer, static_cast<std::size_t>(size));
      for (;;) {
        if (in_data) {
          const auto end = pending.find("\r\n.\r\n");
          if (end == std::string::npos) break;
          pending.erase(0, end + 5);
          in_data = false;
          say("250 queued\r\n");
          continue;
        }
        const auto end = pending.find("\r\n");
        if (end == std::string::npos) break;
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        if (line.rfind("EHLO", 0) == 0) {
          say("250-fake\r\n250 8BITMIME\r\n");
        } else if (line == "DATA") {
          in_data = true;
          say("354 go on\r\n");
        } else if (line == "QUIT") {
          say("221 bye\r\n");
          close(client);
          return;
        } else {
          say("250 ok\r\n");
        }
      }
    }
    close(client);
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::string transcript_;
};

// Accepts one session and stops answering at a chosen point, or answers one line at a time
// forever; it holds the connection until the client gives up.
class HangingSmtpServer {
 public:
  enum class Hang { Silent, AfterGreeting, AfterData, Trickling };

  explicit HangingSmtpServer(Hang hang) : hang_(hang) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~HangingSmtpServer() {
    thread_.join();
    close(listener_);
  }
  std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }

 private:
  void serve() {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    const auto say = [&](const std::string& text) {
      (void)!send(client, text.data(), text.size(), MSG_NOSIGNAL);
    };
    if (hang_ == Hang::Trickling) {
      // A greeting that never ends: every line says more follows. Stops once the client is gone.
      say("220-fake\r\n");
      for (;;) {
        pollfd gone{client, POLLIN, 0};
        if (poll(&gone, 1, 50) != 0) break;
        say("220-still greeting\r\n");
      }
    } else {
      if (hang_ != Hang::Silent) say("220 fake\r\n");
      std::string pending;
      bool in_data = false;
      char buffer[4096];
      for (;;) {
        const auto size = read(client, buffer, sizeof buffer);
        if (size <= 0) break;  // the client gave up
        if (hang_ != Hang::AfterData) continue;
        pending.append(buffer, static_cast<std::size_t>(size));
        for (std::size_t end; !in_data && (end = pending.find("\r\n")) != std::string::npos;) {
          const std::string line = pending.substr(0, end);
          pending.erase(0, end + 2);
          in_data = line == "DATA";
          say(line.rfind("EHLO", 0) == 0 ? "250 fake\r\n"
              : in_data                  ? "354 go on\r\n"
                                         : "250 ok\r\n");
        }
      }
    }
    close(client);
  }

  Hang hang_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

MailMessage sample_mail() {
  return validation_mail("noreply@example.org", "player@example.com",
                         "http://127.0.0.1:8080/validate?token=abc", 48, 30,
                         MailAsk{1'700'000'000, "198.51.100.x"});
}

TEST(SmtpMailer, DeliversTheMessageToItsRecipient) {
  FakeSmtpServer server;
  ServiceLog log;
  SmtpMailer mailer({server.url(), "noreply@example.org", "", ""}, log);
  EXPECT_TRUE(mailer.send(sample_mail()));
  const std::string& sent = server.transcript();
  EXPECT_NE(sent.find("MAIL FROM:<noreply@example.org>"), std::string::npos) << sent;
  EXPECT_NE(sent.find("RCPT TO:<player@example.com>"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\r\nTo: player@example.com\r\n"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\r\nhttp://127.0.0.1:8080/validate?token=abc\r\n"), std::string::npos);
}

TEST(SmtpMailer, NeverSendsAPasswordOverAPlainConnection) {
  FakeSmtpServer server;
  ServiceLog log;
  SmtpMailer mailer({server.url(), "noreply@example.org", "mailuser", "hunter2"}, log);
  EXPECT_FALSE(mailer.send(sample_mail()));
  const std::string& sent = server.transcript();
  EXPECT_EQ(sent.find("AUTH"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("MAIL FROM"), std::string::npos) << sent;
}

// However the server hangs, the mail fails once its time is up, and the connection is closed.
TEST(SmtpMailer, GivesUpOnAServerThatHangs) {
  using Hang = HangingSmtpServer::Hang;
  const struct {
    const char* what;
    Hang hang;
  } cases[] = {
      {"no greeting", Hang::Silent},
      {"no answer to EHLO", Hang::AfterGreeting},
      {"no answer after the message", Hang::AfterData},
      {"a greeting that never ends", Hang::Trickling},
  };
  for (const auto& c : cases) {
    HangingSmtpServer server(c.hang);
    ServiceLog log;
    SmtpSettings settings{server.url(), "noreply@example.org", "", ""};
    settings.timeout = std::chrono::milliseconds(300);
    SmtpMailer mailer(settings, log);
    EXPECT_FALSE(mailer.send(sample_mail())) << c.what;
  }  // each server's thread ends only once the mailer has closed its connection
}

}  // namespace
}  // namespace codeswap
