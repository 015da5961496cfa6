// GET /metrics on the operator's listener: the Prometheus text format, counters that move with
// the requests, and nothing that names a player; the public port does not serve it.

#include <map>
#include <regex>
#include <sstream>

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class Metrics : public ServiceFixture {
 protected:
  // Every sample of the exposition by its name and labels, after checking each line's form.
  std::map<std::string, double> scrape() {
    const Reply reply = get_operator("/metrics");
    EXPECT_EQ(reply.status, 200);
    static const std::regex comment(R"(# (HELP|TYPE) [a-zA-Z_:][a-zA-Z0-9_:]* .+)");
    static const std::regex sample(
        R"(([a-zA-Z_:][a-zA-Z0-9_:]*(\{([a-zA-Z_][a-zA-Z0-9_]*="[^"\\\n]*",?)*\})?) )"
        R"(([-+]?[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?|\+Inf|NaN))");
    std::map<std::string, double> samples;
    std::istringstream lines(reply.body);
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      if (std::regex_match(line, comment)) continue;
      if (!std::regex_match(line, match, sample)) {
        ADD_FAILURE() << "not the Prometheus format: " << line;
        continue;
      }
      samples[match[1]] = std::stod(match[4]);
    }
    EXPECT_TRUE(!reply.body.empty() && reply.body.back() == '\n');
    text = reply.body;
    return samples;
  }
  std::string text;
};

TEST_F(Metrics, CountersMoveWithTheRequests) {
  const auto before = scrape();
  EXPECT_EQ(before.at("codeswap_players"), 0);

  get_list();
  get_list();
  post_key("nobody@example.com", "not-a-pass", "101", "CODE-1", "0");  // "error" 2
  get("/work.php");                                                    // refused
  const std::string pass = validated_pass("player@example.com");       // a mail, a link
  post_key("player@example.com", pass, "101", "CODE-1", "0");
  const auto after = scrape();

  const auto moved = [&](const std::string& name) {
    const auto it = before.find(name);
    return after.at(name) - (it == before.end() ? 0 : it->second);
  };
  EXPECT_EQ(moved(R"(codeswap_requests_total{action="GetList",outcome="ok"})"), 2);
  EXPECT_EQ(moved(R"(codeswap_requests_total{action="PostYourKey",outcome="ok"})"), 2);
  EXPECT_EQ(moved(R"(codeswap_requests_total{action="CheckEmail",outcome="ok"})"), 2);
  EXPECT_EQ(moved(R"(codeswap_requests_total{action="other",outcome="refused"})"), 1);
  // The link's page, its button and the page it leads back to.
  EXPECT_EQ(moved(R"(codeswap_requests_total{action="validate",outcome="ok"})"), 3);
  EXPECT_EQ(moved(R"(codeswap_request_seconds_count{action="GetList"})"), 2);
  EXPECT_EQ(moved(R"(codeswap_request_seconds_bucket{action="GetList",le="+Inf"})"), 2);
  EXPECT_EQ(moved(R"(codeswap_mails_total{result="sent"})"), 1);
  EXPECT_EQ(after.at("codeswap_players"), 1);
  EXPECT_EQ(after.at("codeswap_codes"), 1);
  EXPECT_EQ(after.at("codeswap_store_errors_total"), 0);
  // Buckets never shrink as their bound grows.
  double last = 0;
  for (const char* le : {"0.0005", "0.001", "0.01", "0.1", "2.5", "+Inf"}) {
    const double value = after.at(
        std::string(R"(codeswap_request_seconds_bucket{action="GetList",le=")") + le + "\"}");
    EXPECT_GE(value, last) << le;
    last = value;
  }
  EXPECT_EQ(text.find("player@example.com"), std::string::npos);
  EXPECT_EQ(text.find(pass), std::string::npos);
}

TEST_F(Metrics, AMailThatFailsIsCounted) {
  stop();
  config.smtp_url = "smtp://127.0.0.1:9";
  start();
  EXPECT_EQ(check_email("player@example.com").status, 503);
  const auto samples = scrape();
  EXPECT_EQ(samples.at(R"(codeswap_mails_total{result="failed"})"), 1);
  EXPECT_EQ(samples.at(R"(codeswap_requests_total{action="CheckEmail",outcome="unavailable"})"), 1);
}

TEST_F(Metrics, OnlyTheOperatorsListenerServesThem) {
  struct Case {
    bool operator_listener;
    const char* target;
    int status;
  };
  const Case cases[] = {
      {false, "/metrics", 404}, {false, "/metrics?x=1", 404},
      {true, "/metrics", 200},  {true, "/health", 404},
      {true, "/", 404},         {true, "/work.php", 404},
  };
  for (const auto& c : cases) {
    const Reply reply = c.operator_listener ? get_operator(c.target) : get(c.target);
    EXPECT_EQ(reply.status, c.status) << c.operator_listener << " " << c.target;
    EXPECT_EQ(reply.body.find("codeswap_requests_total") != std::string::npos, c.status == 200)
        << c.operator_listener << " " << c.target;
  }
  EXPECT_EQ(head_request("/metrics").status, 404);
}

}  // namespace
}  // namespace codeswap
