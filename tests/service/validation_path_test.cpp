// Registration by mail: the outbox file, the link, the pass window and new devices.

#include <regex>

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class ValidationPath : public ServiceFixture {};

TEST_F(ValidationPath, MailLinkAndPassWindow) {
  const std::string email = "player@example.com";
  ASSERT_EQ(check_email(email).json["valid"], 2);

  // The mail is a complete RFC 5322 message to the address, with a working link.
  const auto mails = outbox();
  ASSERT_EQ(mails.size(), 1u);
  const std::string mail = read_file(mails[0]);
  const std::string headers = "\r\n" + mail.substr(0, mail.find("\r\n\r\n") + 2);
  for (const char* header : {"From: ", "To: player@example.com\r\n",
                             "Subject: ", "Date: ", "Message-ID: <", "MIME-Version: 1.0\r\n"}) {
    EXPECT_NE(headers.find(std::string("\r\n") + header), std::string::npos) << header;
  }
  EXPECT_EQ(mail.rfind("From: ", 0), 0u);
  EXPECT_NE(mail.find("\r\n\r\n"), std::string::npos);
  EXPECT_TRUE(std::regex_search(
      mail, std::regex(R"(Date: \w{3}, \d{2} \w{3} \d{4} \d{2}:\d{2}:\d{2} \+0000)")));
  EXPECT_EQ(std::filesystem::status(mails[0]).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  const std::string link = link_target(mails[0]);
  ASSERT_TRUE(std::regex_match(link, std::regex("/validate\\?token=[0-9a-f]{64}"))) << link;
  EXPECT_NE(mail.find("\r\nhttp://127.0.0.1:8080" + link + "\r\n"), std::string::npos);

  // Before the link is opened there is no pass to be had.
  clock.advance_minutes(10);
  EXPECT_EQ(check_email(email).json["valid"], 3);
  ASSERT_EQ(outbox().size(), 2u);

  // The first link still works; it works once.
  const Reply page = get(link);
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<html"), std::string::npos);
  EXPECT_EQ(get(link).status, 404);

  // During the window, every ask hands out the same pass.
  clock.advance_minutes(29);
  const Reply first = check_email(email);
  ASSERT_EQ(first.json["valid"], 1);
  ASSERT_TRUE(first.json["codi"].is_string());
  const std::string pass = first.json["codi"];
  EXPECT_NE(pass, "0");
  EXPECT_EQ(check_email(email).json["codi"], pass);
  EXPECT_EQ(post_key(email, pass, "101", "CODE-1", "0").json["error"], 3);

  // The store knows the pass only by its hash.
  EXPECT_EQ(count("SELECT COUNT(*) FROM passes"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM passes WHERE pass_hash = '" + pass + "'"), 0);

  // After the window, a validated address gets a new link instead of its pass.
  clock.advance_minutes(1);
  const Reply later = check_email(email);
  EXPECT_EQ(later.json["valid"], 3);
  EXPECT_FALSE(later.json.contains("codi"));
  ASSERT_EQ(outbox().size(), 3u);

  // A second device opens the new link and gets a pass of its own; both keep working.
  EXPECT_EQ(get(link_target(outbox().back())).status, 200);
  const Reply second = check_email(email);
  ASSERT_EQ(second.json["valid"], 1);
  const std::string second_pass = second.json["codi"];
  EXPECT_NE(second_pass, pass);
  EXPECT_EQ(count("SELECT COUNT(*) FROM passes"), 2);
  EXPECT_EQ(list_codes(email, pass, "101").status, 200);
  EXPECT_EQ(list_codes(email, second_pass, "101").status, 200);
  EXPECT_EQ(post_key(email, second_pass, "101", "CODE-1", "0").json["error"], 1);
}

TEST_F(ValidationPath, LinksExpireAndBadTokensFindNothing) {
  ASSERT_EQ(check_email("late@example.com").json["valid"], 2);
  const std::string link = link_target(outbox().at(0));
  clock.advance_minutes(48 * 60);
  EXPECT_EQ(get(link).status, 410);
  EXPECT_EQ(check_email("late@example.com").json["valid"], 3);  // not validated; mailed again

  struct Case {
    const char* what;
    std::string target;
  };
  const Case cases[] = {
      {"no token", "/validate"},
      {"short token", "/validate?token=abc"},
      {"upper-case hex", "/validate?token=" + std::string(64, 'A')},
      {"unknown token", "/validate?token=" + std::string(64, 'a')},
      {"expired token reused", link},
  };
  for (const auto& c : cases) {
    const Reply reply = get(c.target);
    EXPECT_EQ(reply.status, 404) << c.what;
    EXPECT_NE(reply.body.find("<html"), std::string::npos) << c.what;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE validated = 1"), 0);
}

TEST_F(ValidationPath, MailIsLimitedPerAddressAndPerClient) {
  stop();
  config.mail_limit_per_client = 3;
  start();
  EXPECT_EQ(check_email("one@example.com").json["valid"], 2);
  EXPECT_EQ(check_email("one@example.com").json["valid"], 0);  // within the mail interval
  clock.advance_minutes(9);
  EXPECT_EQ(check_email("one@example.com").json["valid"], 0);
  clock.advance_minutes(1);
  EXPECT_EQ(check_email("one@example.com").json["valid"], 3);
  EXPECT_EQ(check_email("two@example.com").json["valid"], 2);
  // The fourth mail from this client within the hour is refused and leaves no trace.
  const Reply refused = check_email("three@example.com");
  EXPECT_EQ(refused.status, 429);
  EXPECT_TRUE(refused.json.contains("default"));
  EXPECT_EQ(outbox().size(), 3u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE email = 'three@example.com'"), 0);
  clock.advance_minutes(60);
  EXPECT_EQ(check_email("three@example.com").json["valid"], 2);
}

TEST_F(ValidationPath, AnUnwritableOutboxRegistersNobody) {
  stop();
  const auto blocked = folder / "not-a-folder";
  std::ofstream(blocked) << "a file where the outbox should be";
  config.mail_outbox = blocked.string();
  start();
  const Reply reply = check_email("nobody@example.com");
  EXPECT_EQ(reply.status, 503);
  EXPECT_TRUE(reply.json.contains("default"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 0);
}

}  // namespace
}  // namespace codeswap
