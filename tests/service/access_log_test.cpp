// The access log records requests without their secrets.

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class AccessLog : public OnEveryStore<> {
 protected:
  // The base SetUp leaves the service running, so it is stopped, given the new setting and started
  // again with the access log on.
  void SetUp() override {
    ServiceFixture::SetUp();
    stop();
    config.access_log = true;
    start();
  }
  std::vector<std::string> request_lines() const { return log_lines_with({" POST ", " GET "}); }
};

TEST_P(AccessLog, HoldsNoPassTokenOrBody) {
  const std::string email = "logged@example.com";
  const std::string pass = validated_pass(email);
  ASSERT_FALSE(pass.empty());
  post_key(email, pass, "101", "SECRETISH-CODE", "0");
  list_codes(email, pass, "101");
  // Drops the 16 characters of the prefix, leaving the bare token to search for.
  const std::string token =
      link_target(outbox().at(0)).substr(std::string("/validate?token=").size());
  stop();  // every line is written

  const auto lines = request_lines();
  // Fatal, because lines[0] to lines[3] are read next.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_NE(lines[0].find("127.0.0.1 POST /work.php 200"), std::string::npos) << lines[0];
  // The status follows the path directly, so the query string that carries the token is not in the
  // line.
  EXPECT_NE(lines[1].find("GET /validate 200"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("POST /validate 303"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("GET /validate 200"), std::string::npos) << lines[3];
  for (const auto& line : lines) {
    // "SECRETISH" is the start of the posted code; "Action" and "email=" would show up if a form
    // body were logged.
    for (const std::string& secret : {pass, token, std::string("SECRETISH"), std::string("Action"),
                                      std::string("email="), email}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    }
  }
}

CODESWAP_ON_EVERY_ENGINE(AccessLog);

}  // namespace
}  // namespace codeswap
