// Registration by mail: the outbox file, the link, the pass window and new devices.

#include <regex>

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class ValidationPath : public OnEveryStore<> {};

TEST_P(ValidationPath, MailLinkAndPassWindow) {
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

  // Showing the first link's page changes nothing, however often; its button opens it, once.
  for (int i = 0; i < 2; ++i) {
    const Reply page = get(link);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<form method=\"post\" action=\"/validate\">"), std::string::npos);
    EXPECT_NE(page.body.find("name=\"token\" value=\"" + link.substr(link.find('=') + 1)),
              std::string::npos);
    EXPECT_EQ(page.body.find("<script"), std::string::npos);
    EXPECT_EQ(head_request(link).status, 200);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE validated = 1"), 0);
  EXPECT_EQ(check_email(email).json["valid"], 0);  // no pass: the link is not opened yet
  const Reply confirmed = confirm_link(link);
  EXPECT_EQ(confirmed.status, 200);
  EXPECT_NE(confirmed.body.find("<html"), std::string::npos);
  EXPECT_EQ(confirm_link(link).status, 404);
  EXPECT_EQ(get(link).status, 404);

  // During the window the client that asked for the mail gets the pass, once.
  clock.advance_minutes(29);
  const Reply first = check_email(email);
  ASSERT_EQ(first.json["valid"], 1);
  ASSERT_TRUE(first.json["codi"].is_string());
  const std::string pass = first.json["codi"];
  EXPECT_NE(pass, "0");
  const Reply again = check_email(email);
  EXPECT_EQ(again.json["valid"], 3);
  EXPECT_FALSE(again.json.contains("codi"));
  EXPECT_EQ(post_key(email, pass, "101", "CODE-1", "0").json["error"], 3);

  // The store knows the pass only by its hash.
  EXPECT_EQ(count("SELECT COUNT(*) FROM passes"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM passes WHERE pass_hash = '" + pass + "'"), 0);

  // A link opened but not picked up within the window hands out nothing.
  ASSERT_EQ(outbox().size(), 3u);
  EXPECT_EQ(confirm_link(link_target(outbox().back())).status, 200);
  clock.advance_minutes(30);
  const Reply closed = check_email(email);
  EXPECT_EQ(closed.json["valid"], 3);
  EXPECT_FALSE(closed.json.contains("codi"));

  // A second device opens the new link and gets a pass of its own; all of them keep working.
  ASSERT_EQ(outbox().size(), 4u);
  EXPECT_EQ(confirm_link(link_target(outbox().back())).status, 200);
  const Reply second = check_email(email);
  ASSERT_EQ(second.json["valid"], 1);
  const std::string second_pass = second.json["codi"];
  EXPECT_NE(second_pass, pass);
  EXPECT_EQ(count("SELECT COUNT(*) FROM passes"), 2);  // nobody fetched the second: it never was
  EXPECT_EQ(list_codes(email, pass, "101").status, 200);
  EXPECT_EQ(list_codes(email, second_pass, "101").status, 200);
  EXPECT_EQ(post_key(email, second_pass, "101", "CODE-1", "0").json["error"], 1);
}

TEST_P(ValidationPath, LinksExpireAndBadTokensFindNothing) {
  ASSERT_EQ(check_email("late@example.com").json["valid"], 2);
  const std::string link = link_target(outbox().at(0));
  clock.advance_minutes(48 * 60);
  EXPECT_EQ(get(link).status, 410);
  EXPECT_EQ(get(link).status, 410);  // showing the page used nothing up
  EXPECT_EQ(confirm_link(link).status, 410);
  EXPECT_EQ(check_email("late@example.com").json["valid"], 3);  // not validated; mailed again

  // Every bad token finds nothing, both on the page and behind its button.
  const std::string token = link.substr(link.find('=') + 1);
  struct Case {
    const char* what;
    std::string target;
    std::string body;
  };
  const Case cases[] = {
      {"no token", "/validate", ""},
      {"short token", "/validate?token=abc", "token=abc"},
      {"upper-case hex", "/validate?token=" + std::string(64, 'A'),
       "token=" + std::string(64, 'A')},
      {"unknown token", "/validate?token=" + std::string(64, 'a'), "token=" + std::string(64, 'a')},
      {"expired token reused", link, "token=" + token},
      {"token under another name", link, "t=" + token},
      {"malformed body", link, "token=" + token + "&%zz"},
  };
  for (const auto& c : cases) {
    for (const Reply& reply : {get(c.target), post_validate(c.body)}) {
      EXPECT_EQ(reply.status, 404) << c.what;
      EXPECT_NE(reply.body.find("<html"), std::string::npos) << c.what;
    }
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE validated = 1"), 0);
}

// Anyone with the app can compute "a" for any address, so asking is not proof of anything: the
// pass goes only to the client whose CheckEmail mailed the link.
TEST_P(ValidationPath, PassGoesOnceAndOnlyToTheClientThatAskedForTheLink) {
  const std::string email = "owner@example.com";
  ASSERT_EQ(check_email(email).json["valid"], 2);  // from 127.0.0.1
  ASSERT_EQ(confirm_link(link_target(outbox().at(0))).status, 200);

  const std::string other = "127.0.0.2";
  const Reply soon = post_from(other, check_email_body(email));
  EXPECT_EQ(soon.status, 200) << soon.body;
  EXPECT_EQ(soon.json, nlohmann::json({{"valid", 0}}));  // as if the link were not opened
  clock.advance_minutes(10);
  const Reply later = post_from(other, check_email_body(email));
  EXPECT_EQ(later.json, nlohmann::json({{"valid", 3}}));  // mailed a new link, as it would be
  EXPECT_EQ(outbox().size(), 2u);

  const Reply mine = check_email(email);
  ASSERT_EQ(mine.json["valid"], 1) << mine.body;
  const std::string pass = mine.json["codi"];
  EXPECT_EQ(check_email(email).json, nlohmann::json({{"valid", 0}}));
  EXPECT_EQ(post_from(other, check_email_body(email)).json, nlohmann::json({{"valid", 0}}));
  EXPECT_EQ(post_key(email, pass, "101", "OWNER-1", "0").json["error"], 3);

  // The new link was asked for by the other client: opening it hands the pass to that one.
  ASSERT_EQ(confirm_link(link_target(outbox().at(1))).status, 200);
  EXPECT_FALSE(check_email(email).json.contains("codi"));
  const Reply theirs = post_from(other, check_email_body(email));
  ASSERT_EQ(theirs.json["valid"], 1) << theirs.body;
  EXPECT_NE(theirs.json["codi"], pass);
}

TEST_P(ValidationPath, MailIsLimitedPerAddressAndPerClient) {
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

// However many clients ask, one mailbox gets at most --mail-limit-address mails a day; over
// it, the answer is the one for a mail interval not yet over.
TEST_P(ValidationPath, MailToOneMailboxIsCappedPerDay) {
  stop();
  config.mail_limit_per_address = 3;
  start();
  struct Step {
    int minutes_later;
    const char* source;
    const char* email;
    int valid;
  };
  const Step steps[] = {
      {0, "127.0.0.1", "victim@example.com", 2},
      {10, "127.0.1.1", "Victim@example.com", 3},
      {10, "127.0.2.1", "VICTIM@example.com", 3},
      {10, "127.0.3.1", "victim@example.com", 0},  // the fourth today
      {10, "127.0.4.1", "vIctim@example.com", 0},
      {0, "127.0.4.1", "bystander@example.com", 2},    // other mailboxes are not held up
      {8 * 60, "127.0.5.1", "victim@example.com", 3},  // a third of the day gives one back
      {10, "127.0.5.1", "victim@example.com", 0},
  };
  std::size_t mails = 0;
  for (const auto& step : steps) {
    clock.advance_minutes(step.minutes_later);
    const Reply reply = post_from(step.source, check_email_body(step.email));
    EXPECT_EQ(reply.json, nlohmann::json({{"valid", step.valid}}))
        << step.email << " " << reply.body;
    if (step.valid != 0) ++mails;
    EXPECT_EQ(outbox().size(), mails) << step.email;
  }
}

TEST_P(ValidationPath, AnUnwritableOutboxRegistersNobody) {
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

CODESWAP_ON_EVERY_STORE(ValidationPath);

}  // namespace
}  // namespace codeswap
