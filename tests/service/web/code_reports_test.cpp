// "does not work" reports: one per client network and code, sent only from the service's own
// pages; three networks mark a code on its web page and move it to the end, a resubmit or a new
// code clears them, the operator sees them in `codes list`, and the protocol's lists do not
// change.

#include <regex>

#include "tests/service/operator/operator_fixture.h"
#include "tests/service/raw_client_fixture.h"

namespace codeswap {
namespace {

constexpr const char* kSameOrigin = "Sec-Fetch-Site: same-origin\r\n";

class CodeReports : public OperatorFixture {
 protected:
  void SetUp() override {
    OperatorFixture::SetUp();
    stop();
    lift_limits(config);
    config.public_url = "https://codes.example.org";
    start();
    for (const char* email : {"ann@example.com", "bo@example.com"}) {
      const std::string pass = validated_pass(email);
      passes.push_back(pass);
      const Reply posted = post_key(email, pass, "101", std::string("CODE-") + email[0], "0");
      ASSERT_EQ(posted.json["error"], 3) << posted.body;
      ids.push_back(std::to_string(posted.json["id_codeadded"].get<std::int64_t>()));
      clock.advance_minutes(1);
    }
  }

  // POST /games/GAME/report from a loopback address of the test's choosing.
  int report_from(const std::string& source, const std::string& code,
                  const std::string& headers = kSameOrigin, const std::string& game = "101") {
    RawClient client(port, source);
    const std::string body = "code=" + code;
    client.send("POST /games/" + game + "/report HTTP/1.1\r\nHost: codes.example.org\r\n" +
                "Content-Type: application/x-www-form-urlencoded\r\n" + headers +
                "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    const auto replies = client.read_replies(1);
    return replies.empty() ? 0 : replies[0].status;
  }

  // The codes of game 101's web page in their order, "!" after those marked not working.
  std::vector<std::string> page_codes() {
    const std::string page = get("/games/101").body;
    std::vector<std::string> codes;
    const std::regex item(
        "<li id=\"code-\\d+\"( class=\"reported\")?><div class=\"line\"><span "
        "class=\"code\">([^<]*)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), item);
         it != std::sregex_iterator(); ++it) {
      codes.push_back((*it)[2].str() + ((*it)[1].matched ? "!" : ""));
    }
    return codes;
  }

  std::vector<std::string> passes;
  std::vector<std::string> ids;  // ann's code, bo's code
};

TEST_P(CodeReports, ThreeNetworksMarkACodeAndMoveItToTheEnd) {
  const std::string protocol_before = list_codes("Email", "0", "101").body;
  const std::string own_before = list_codes("bo@example.com", passes[1], "101").body;
  ASSERT_EQ(page_codes(), (std::vector<std::string>{"CODE-b", "CODE-a"}));
  struct Case {
    const char* source;
    std::string code;
    std::string headers;
    int status;
    std::int64_t reports;  // networks that reported bo's code after this
  };
  const Case cases[] = {
      {"127.0.0.2", ids[1], kSameOrigin, 303, 1},
      {"127.0.0.3", ids[1], kSameOrigin, 303, 1},  // the same /24 counts once
      {"127.0.1.2", ids[1], "Origin: https://codes.example.org\r\n", 303, 2},
      // Not from the service's own pages: another site's form, or no browser at all.
      {"127.0.2.2", ids[1], "Sec-Fetch-Site: cross-site\r\n", 403, 2},
      {"127.0.2.2", ids[1], "Origin: https://evil.example.com\r\n", 403, 2},
      {"127.0.2.2", ids[1], "", 403, 2},
      {"127.0.2.2", "999", kSameOrigin, 404, 2},
      {"127.0.2.2", "x", kSameOrigin, 400, 2},
      {"127.0.2.2", ids[1], kSameOrigin, 303, 3},
  };
  const std::string reported = "SELECT COUNT(*) FROM code_reports WHERE code_id = " + ids[1];
  for (const auto& c : cases) {
    EXPECT_EQ(report_from(c.source, c.code, c.headers), c.status) << c.source << " " << c.headers;
    EXPECT_EQ(count(reported), c.reports) << c.source << " " << c.headers;
  }
  EXPECT_EQ(report_from("127.0.2.2", ids[0], kSameOrigin, "102"), 404);  // another game's code
  // Marked and last on the page; the protocol lists as before.
  EXPECT_EQ(page_codes(), (std::vector<std::string>{"CODE-a", "CODE-b!"}));
  EXPECT_NE(get("/games/101").body.find("reported as not working"), std::string::npos);
  EXPECT_EQ(list_codes("Email", "0", "101").body, protocol_before);
  EXPECT_EQ(list_codes("bo@example.com", passes[1], "101").body, own_before);

  // The operator sees the networks' count beside each code.
  const Outcome listed = operate({"codes", "list", "101"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_TRUE(std::regex_search(
      listed.out, std::regex("(^|\n)" + ids[1] + "\tbo@example.com\tCODE-b\t[^\t]+\t3\n")))
      << listed.out;
  EXPECT_TRUE(std::regex_search(
      listed.out, std::regex("(^|\n)" + ids[0] + "\tann@example.com\tCODE-a\t[^\t]+\t0\n")))
      << listed.out;
}

TEST_P(CodeReports, AResubmitOrANewCodeStartsWithoutReports) {
  struct Case {
    std::string code;  // bo's post after three reports
    std::string repost;
    int minutes;  // waited before it
    int result;   // PostYourKey's "error"
    std::vector<std::string> page;
  };
  const Case cases[] = {
      // The same code within its cool-down changes nothing: still marked.
      {"CODE-b", "1", 0, 1, {"CODE-a", "CODE-b!"}},
      // Moved to the top again after the cool-down: tried afresh.
      {"CODE-b", "1", 601, 5, {"CODE-b", "CODE-a"}},
      // A new code in place of the old one.
      {"CODE-b2", "0", 0, 4, {"CODE-b2", "CODE-a"}},
  };
  for (const auto& c : cases) {
    // Three networks report bo's code, whatever it holds now.
    for (const char* source : {"127.0.0.2", "127.0.1.2", "127.0.2.2"}) {
      ASSERT_EQ(report_from(source, ids[1]), 303) << source;
    }
    clock.advance_minutes(c.minutes);
    const Reply posted = post_key("bo@example.com", passes[1], "101", c.code, c.repost);
    EXPECT_EQ(posted.json["error"], c.result) << c.code << " " << posted.body;
    EXPECT_EQ(page_codes(), c.page) << c.code;
    if (c.result != 1) {
      EXPECT_EQ(count("SELECT COUNT(*) FROM code_reports WHERE code_id = " + ids[1]), 0) << c.code;
    }
  }
}

TEST_P(CodeReports, ReportsAreLimitedPerNetworkLikePosts) {
  stop();
  config.post_limit_per_network = 2;
  start();
  EXPECT_EQ(report_from("127.0.3.2", ids[0]), 303);
  EXPECT_EQ(report_from("127.0.3.3", ids[1]), 303);
  EXPECT_EQ(report_from("127.0.3.4", ids[1]), 429);
  EXPECT_EQ(report_from("127.0.4.2", ids[1]), 303);  // another network has its own bucket
}

CODESWAP_ON_EVERY_STORE(CodeReports);

}  // namespace
}  // namespace codeswap
