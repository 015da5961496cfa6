// A request whose handler fails: answered 503, and the log says which action failed and why in
// one line that holds no value of the request, and /metrics counts it.

#include "service/handler_failure.h"

#include <regex>
#include <sstream>

#include "service/store/store_error.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

// Which count a failure moves, and what of its text reaches the log.
TEST(HandlerFailureReport, CountsByCauseAndLogsOneEscapedLine) {
  struct Case {
    const char* what;
    bool from_store;
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {"a store error", true, "database is locked", "error: GetList: store: database is locked"},
      {"detail lines", true, "ERROR:  duplicate key\nDETAIL:  Key (email)=(ann@example.com)",
       "error: GetList: store: ERROR:  duplicate key"},
      {"a fault of the service", false, "vector::at", "error: GetList: vector::at"},
      {"control bytes and bytes past ASCII", false, "bad\x1b[2J \xc3\xa9\\ \r more",
       "error: GetList: bad\\x1b[2J \\xc3\\xa9\\x5c"},
      {"no text", false, "", "error: GetList: (no message)"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    ServiceLog log(&out);
    ServiceMetrics metrics;
    if (c.from_store) {
      report_handler_failure(log, metrics, "GetList", StoreError(c.text));
    } else {
      report_handler_failure(log, metrics, "GetList", std::runtime_error(c.text));
    }
    const std::string line = out.str();
    EXPECT_EQ(line.substr(line.find(' ') + 1), c.logged + "\n") << c.what;
    const std::string shown = metrics.render(0, 0);
    EXPECT_NE(shown.find(c.from_store ? "\ncodeswap_store_errors_total 1\n"
                                      : "\ncodeswap_handler_errors_total 1\n"),
              std::string::npos)
        << c.what << "\n"
        << shown;
  }
}

class HandlerFailure : public OnEveryStore<> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    stop();
    config.access_log = true;
    start();
  }
  // The log's lines that report a failure.
  std::vector<std::string> error_lines() const { return log_lines_with({" error: "}); }
  double store_errors() {
    const std::string text = get_operator("/metrics").body;
    std::smatch match;
    static const std::regex sample("\ncodeswap_store_errors_total ([0-9]+)\n");
    return std::regex_search(text, match, sample) ? std::stod(match[1]) : -1;
  }
  // Makes the store refuse every new account with an error that, like a refused key, carries the
  // row's values on a line of its own.
  void refuse_new_accounts() {
    if (on_postgres()) {
      open_store()->execute(R"sql(
CREATE FUNCTION refuse_account() RETURNS trigger AS $$
BEGIN
  RAISE EXCEPTION 'account refused' USING DETAIL = 'Key (email)=(' || NEW.email || ')';
END $$ LANGUAGE plpgsql;
CREATE TRIGGER refuse_account BEFORE INSERT ON users FOR EACH ROW EXECUTE FUNCTION refuse_account();
)sql");
    } else {
      open_store()->execute(
          "CREATE TRIGGER refuse_account BEFORE INSERT ON users BEGIN "
          "SELECT RAISE(ABORT, 'account refused\nKey (email)=(victim@example.com)\x1b[2J'); END;");
    }
  }
};

TEST_P(HandlerFailure, IsLoggedInOneLineWithoutTheRequestsValuesAndCounted) {
  const double before = store_errors();
  refuse_new_accounts();
  const Reply refused = check_email("victim@example.com");
  EXPECT_EQ(refused.status, 503) << refused.body;
  EXPECT_TRUE(refused.json.contains("default"));
  EXPECT_EQ(store_errors(), before + 1);
  stop();  // every line is written

  const auto lines = error_lines();
  ASSERT_EQ(lines.size(), 1u) << log.str();
  EXPECT_NE(lines[0].find(" error: CheckEmail: store: "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("account refused"), std::string::npos) << lines[0];
  EXPECT_EQ(log.str().find("victim@example.com"), std::string::npos) << log.str();
  EXPECT_EQ(log.str().find('\x1b'), std::string::npos) << log.str();
}

CODESWAP_ON_EVERY_ENGINE(HandlerFailure);

// SQLite answers "SELECT 1" without reading the file, so a store that cannot be read is shown on
// PostgreSQL: the server drops the service's connections.
class HealthFailure : public HandlerFailure {};

TEST_P(HealthFailure, HealthSaysWhyTheStoreCannotBeRead) {
  ASSERT_EQ(get("/health").status, 200);
  open_store()->execute(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
      "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  const Reply health = get("/health");
  EXPECT_EQ(health.status, 503) << health.body;
  stop();

  const auto lines = error_lines();
  ASSERT_FALSE(lines.empty()) << log.str();
  EXPECT_NE(lines[0].find(" error: health: store: "), std::string::npos) << lines[0];
  EXPECT_GT(lines[0].size(), lines[0].find(" store: ") + 8) << lines[0];  // and the reason
}

INSTANTIATE_TEST_SUITE_P(Store, HealthFailure, ::testing::Values(StoreEngine::Postgres),
                         store_engine_name);

}  // namespace
}  // namespace codeswap
