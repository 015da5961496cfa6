// Registration by mail: the outbox file, the link, the pass window and new devices.

#include <regex>

#include "service/web/validation_page.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

// The origin a browser names for pages under --public-url, as the confirm button's POST is
// compared with it.
TEST(PublicOrigin, IsSchemeHostAndPortWithoutDefaultPortOrPath) {
  struct Case {
    const char* url;
    const char* origin;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"https://Codes.Example.org:443/base", "https://codes.example.org"},
      {"http://codes.example.org:80/", "http://codes.example.org"},
      {"https://codes.example.org:8443?x", "https://codes.example.org:8443"},
      {"http://[::1]:8080/a/b", "http://[::1]:8080"},
  };
  for (const auto& c : cases) EXPECT_EQ(url_origin(c.url), c.origin) << c.url;
}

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
  EXPECT_NE(confirmed.body.find("Address confirmed"), std::string::npos);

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

// Someone else's app may ask for a mail to any address; the page and the mail say what was asked
// and when and from where, so that a player who did not ask can tell and close the page.
TEST_P(ValidationPath, ThePageAndTheMailSayWhoAskedWhenAndFromWhere) {
  const Reply asked = post_from("127.1.2.3", check_email_body("Owner@example.com"));
  ASSERT_EQ(asked.json["valid"], 2) << asked.body;
  const std::string facts = "on 2023-11-14 at 22:13 UTC from the network 127.1.2.x";
  const std::string mail = read_file(outbox().at(0));
  for (const std::string& said : {"Owner@example.com, " + facts,
                                  std::string("Only if you asked for this in the codeswap app "
                                              "a moment ago, open this link"),
                                  std::string("If you did not ask for this, ignore this mail")}) {
    EXPECT_NE(mail.find(said), std::string::npos) << said << "\n" << mail;
  }
  clock.advance_minutes(3);  // the page says when the mail was asked for, not when it is read
  const Reply page = get(link_target(outbox().at(0)));
  ASSERT_EQ(page.status, 200);
  for (const std::string& said :
       {std::string("This confirms <strong>Owner@example.com</strong> for the codeswap app."),
        "The mail was asked for " + facts + ".",
        std::string("Press Confirm only if you asked for this in the codeswap app a moment ago. "
                    "If you did not, close this page: nothing changes.")}) {
    EXPECT_NE(page.body.find(said), std::string::npos) << said << "\n" << page.body;
  }
  // A link mailed by an older build has no time with it: its page says what it knows.
  open_store()->execute("UPDATE validation_tokens SET asked_at = 0");
  EXPECT_NE(get(link_target(outbox().at(0)))
                .body.find("The mail was asked for from the network "
                           "127.1.2.x."),
            std::string::npos);
}

// Another site's page can post a form here, or fetch without reading the answer: the browser
// says so in Sec-Fetch-Site and Origin, and such a POST opens nothing.
TEST_P(ValidationPath, APostFromAnotherSiteOpensNothing) {
  ASSERT_EQ(check_email("target@example.com").json["valid"], 2);
  const std::string link = link_target(outbox().at(0));
  const std::string body = "token=" + link.substr(link.find('=') + 1);
  ServiceConfig resolved = config;
  resolve_service_paths(resolved);
  const std::string ours = resolved.public_url;  // the links' base
  ASSERT_EQ(ours.rfind("http://127.0.0.1:", 0), 0u) << ours;
  struct Case {
    const char* what;
    Pairs fields;
  };
  const Case refused[] = {
      {"a cross-site form", {{"Sec-Fetch-Site", "cross-site"}, {"Origin", "https://evil.example"}}},
      {"cross-site, whatever the origin says",
       {{"Sec-Fetch-Site", "cross-site"}, {"Origin", ours}}},
      {"an older browser's cross-origin form", {{"Origin", "https://evil.example"}}},
      {"an opaque origin", {{"Origin", "null"}}},
      {"a look-alike host", {{"Origin", ours + ".evil.example"}}},
      {"another port", {{"Origin", "http://127.0.0.1:1"}}},
      {"another scheme", {{"Origin", "https" + ours.substr(4)}}},
  };
  for (const auto& c : refused) {
    const Reply reply = post_validate_once(body, c.fields);
    EXPECT_EQ(reply.status, 403) << c.what;
    EXPECT_NE(reply.body.find("<h1>Not confirmed</h1>"), std::string::npos) << c.what;
    EXPECT_EQ(reply.location, "") << c.what;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE validated = 1"), 0);
  EXPECT_NE(get(link).body.find("<form method=\"post\""), std::string::npos);  // still unopened

  const Case accepted[] = {
      {"no fields (not a browser)", {}},
      {"our own page", {{"Sec-Fetch-Site", "same-origin"}, {"Origin", ours}}},
      {"our own page, origin in capitals", {{"Origin", "HTTP" + ours.substr(4)}}},
      {"a sibling site", {{"Sec-Fetch-Site", "same-site"}}},
  };
  lift_limits(config);
  stop();
  start();
  int player = 0;
  for (const auto& c : accepted) {
    const std::string email = "player" + std::to_string(++player) + "@example.com";
    clock.advance_minutes(1);  // the newest mail is the last in the outbox
    ASSERT_EQ(check_email(email).json["valid"], 2) << c.what;
    const std::string mine = link_target(outbox().back());
    EXPECT_EQ(post_validate_once("token=" + mine.substr(mine.find('=') + 1), c.fields).status, 303)
        << c.what;
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE validated = 1"), player);
}

// The POST is answered with a redirect back to the link, so a reload or Back asks the link's page
// again rather than sending the token once more, and that page says "Address confirmed" for as
// long as the pass window lasts.
TEST_P(ValidationPath, AReloadAfterConfirmingShowsTheConfirmationWhileTheWindowLasts) {
  ASSERT_EQ(check_email("reload@example.com").json["valid"], 2);
  const std::string link = link_target(outbox().at(0));
  const std::string token = link.substr(link.find('=') + 1);
  const Reply posted = post_validate_once("token=" + token);
  ASSERT_EQ(posted.status, 303);
  EXPECT_EQ(posted.location, "?token=" + token);

  struct Step {
    const char* what;
    int minutes_later;
    bool fetch_pass;  // the app picks the pass up first
    int status;
    const char* shown;
  };
  const Step steps[] = {
      {"a reload", 0, false, 200, "within 30 minutes"},
      {"Back, later", 10, false, 200, "within 20 minutes"},
      {"near the window's end", 19, false, 200, "within 1 minute to finish"},
      {"once the app has the pass", 0, true, 200, "The app has picked up the confirmation."},
      {"after the window", 1, false, 404, "Link not valid"},
  };
  for (const auto& step : steps) {
    clock.advance_minutes(step.minutes_later);
    if (step.fetch_pass) {
      ASSERT_EQ(check_email("reload@example.com").json["valid"], 1);
    }
    for (const Reply& reply : {get(link), post_validate("token=" + token)}) {
      EXPECT_EQ(reply.status, step.status) << step.what;
      EXPECT_NE(reply.body.find(step.shown), std::string::npos) << step.what << "\n" << reply.body;
      EXPECT_EQ(reply.body.find("reload@example.com"), std::string::npos) << step.what;
      EXPECT_EQ(reply.body.find("<form"), std::string::npos) << step.what;
    }
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM passes"), 1);  // the page hands out nothing
}

CODESWAP_ON_EVERY_STORE(ValidationPath);

}  // namespace
}  // namespace codeswap
