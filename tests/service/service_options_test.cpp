#include "service/service_options.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

namespace codeswap {
namespace {

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    const char* old = getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

ServiceOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "codeswap-service");
  return parse_service_options(static_cast<int>(args.size()), args.data());
}

TEST(ServiceOptions, DefaultsEnvironmentAndFlags) {
  ScopedEnv env;
  env.set("XDG_DATA_HOME", "/srv/xdg");
  const auto defaults = parse({});
  ASSERT_TRUE(defaults.run);
  EXPECT_EQ(defaults.config.listen, "127.0.0.1:8080");
  EXPECT_EQ(defaults.config.data_dir, "/srv/xdg/codeswap-service");
  EXPECT_EQ(defaults.config.cooldown_minutes, 600);
  EXPECT_EQ(defaults.config.mail_limit_per_network, 30);
  EXPECT_EQ(defaults.config.mail_limit_per_address, 8);
  EXPECT_EQ(defaults.config.post_limit_per_network, 360);
  EXPECT_EQ(defaults.config.salts.read_prefix, DigestSalts{}.read_prefix);
  EXPECT_EQ(defaults.config.max_connections, 0);
  EXPECT_EQ(defaults.config.metrics_listen, "");  // /metrics is served nowhere unless asked

  env.set("CODESWAP_SERVICE_LISTEN", "127.0.0.1:9000");
  env.set("CODESWAP_SALT_WRITE_SUFFIX", "ENVSUFFIX");
  env.set("CODESWAP_SERVICE_COOLDOWN", "5");
  env.set("CODESWAP_SERVICE_MAIL_LIMIT_NETWORK", "0");
  env.set("CODESWAP_SERVICE_MAIL_LIMIT_ADDRESS", "2");
  env.set("CODESWAP_SERVICE_POST_LIMIT_NETWORK", "7");
  env.set("CODESWAP_SERVICE_MAX_CONNECTIONS", "500");
  env.set("CODESWAP_SERVICE_METRICS_LISTEN", "127.0.0.1:9100");
  EXPECT_EQ(parse({}).config.listen, "127.0.0.1:9000");
  const auto flagged =
      parse({"--listen", "127.0.0.1:9001", "--salt-write-suffix", "FLAGSUFFX", "--max-codes", "20",
             "--notice", "Hello there", "--post-limit-network", "9"});
  ASSERT_TRUE(flagged.run);
  EXPECT_EQ(flagged.config.listen, "127.0.0.1:9001");  // the flag wins
  EXPECT_EQ(flagged.config.salts.write_suffix, "FLAGSUFFX");
  EXPECT_EQ(flagged.config.cooldown_minutes, 5);
  EXPECT_EQ(flagged.config.max_codes, 20);
  EXPECT_EQ(flagged.config.mail_limit_per_network, 0);
  EXPECT_EQ(flagged.config.mail_limit_per_address, 2);
  EXPECT_EQ(flagged.config.post_limit_per_network, 9);
  EXPECT_EQ(flagged.config.notice, "Hello there");
  EXPECT_EQ(flagged.config.max_connections, 500);
  EXPECT_EQ(flagged.config.metrics_listen, "127.0.0.1:9100");
  EXPECT_EQ(parse({"--max-connections", "300"}).config.max_connections, 300);
  EXPECT_EQ(parse({}).config.salts.write_suffix, "ENVSUFFIX");
}

TEST(ServiceOptions, RefusesSettingsThatCannotWork) {
  const std::vector<std::vector<const char*>> bad = {
      {"--salt-action-prefix", "short"},
      {"--salt-read-suffix", "ten-chars!"},
      {"--listen", "8080"},
      {"--listen", "127.0.0.1:99999"},
      {"--threads", "0"},
      {"--cooldown", "-5"},
      {"--max-connections", "-1"},
      {"--metrics-listen", "9100"},
      {"--no-such-flag"},
  };
  for (const auto& args : bad) {
    const auto options = parse(args);
    EXPECT_FALSE(options.run) << args[0];
    EXPECT_NE(options.exit_code, 0) << args[0];
  }
  const auto help = parse({"--help"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.exit_code, 0);
}

// Flags show in process lists and URLs in logs, so a password never comes through either.
TEST(ServiceOptions, DatabaseUrlNamesAPostgresStoreWithoutAPassword) {
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"postgresql://codeswap@db.example.org:5432/codeswap", true},
      {"postgres://db.example.org/codeswap", true},
      {"postgresql:///codeswap?host=/run/postgresql&sslmode=require", true},
      {"postgresql://user%40corp@db.example.org/codeswap", true},
      {"postgresql://codeswap:secret@db.example.org/codeswap", false},
      {"postgresql://codeswap:@db.example.org/codeswap", false},
      {"postgresql://db.example.org/codeswap?sslmode=require&password=secret", false},
      {"postgresql:///codeswap?password=secret", false},
      {"mysql://db.example.org/codeswap", false},
      {"db.example.org/codeswap", false},
  };
  for (const auto& c : cases) {
    const auto options = parse({"--database-url", c.url});
    EXPECT_EQ(options.run, c.accepted) << c.url;
    if (c.accepted) {
      EXPECT_EQ(options.config.database_url, c.url);
    }
  }
  ScopedEnv env;
  env.set("CODESWAP_SERVICE_DATABASE_URL", "postgresql://db.example.org/from-env");
  EXPECT_EQ(parse({}).config.database_url, "postgresql://db.example.org/from-env");
  env.set("CODESWAP_SERVICE_DATABASE_URL", "postgresql://u:pw@db.example.org/from-env");
  EXPECT_FALSE(parse({}).run);
}

// An operator's command takes the store's flags before or after it; a command given wrong is a
// usage error (status 2) and runs nothing, and no command at all serves as before.
TEST(ServiceOptions, OperatorCommandsTakeTheirArgumentsAndTheStoreFlags) {
  struct Case {
    std::vector<const char*> args;
    bool command;  // an operator's command is to run
    std::int64_t number;
    const char* text;
  };
  const Case accepted[] = {
      {{}, false, 0, ""},
      {{"codes", "remove", "17", "--db", "/srv/x.db"}, true, 17, ""},
      {{"--db", "/srv/x.db", "codes", "list", "101"}, true, 101, ""},
      {{"players", "block", "ann@example.com", "--db", "/srv/x.db"}, true, 0, "ann@example.com"},
      {{"players", "unblock", "ann@example.com"}, true, 0, "ann@example.com"},
      {{"catalogue", "load", "games.json"}, true, 0, "games.json"},
      {{"store", "show"}, true, 0, ""},
  };
  for (const auto& c : accepted) {
    const auto options = parse(c.args);
    const std::string what = c.args.empty() ? "serve" : c.args[0];
    ASSERT_TRUE(options.run) << what;
    EXPECT_EQ(static_cast<bool>(options.command.run), c.command) << what;
    EXPECT_EQ(options.command.number, c.number) << what;
    EXPECT_EQ(options.command.text, c.text) << what;
    if (c.args.size() > 3 && std::string(c.args[3]) == "--db") {
      EXPECT_EQ(options.config.db_path, "/srv/x.db") << what;
    }
  }
  const std::vector<std::vector<const char*>> refused = {
      {"codes"},
      {"codes", "remove"},
      {"codes", "remove", "seventeen"},
      {"codes", "remove", "17", "18"},
      {"codes", "erase", "17"},
      {"players", "block"},
      {"catalogue", "load"},
      {"store"},
      {"store", "show", "--no-such-flag"},
      {"codes", "list", "101", "store", "show"},
  };
  for (const auto& args : refused) {
    const auto options = parse(args);
    EXPECT_FALSE(options.run) << args.size() << " words from " << args[0];
    EXPECT_EQ(options.exit_code, 2) << args.size() << " words from " << args[0];
  }
}

}  // namespace
}  // namespace codeswap
