#pragma once
// Runs a real service in-process on an ephemeral loopback port, with a manual clock, a store and
// outbox in a fresh temporary folder, and a small catalogue. Requests are built the way the app
// builds them: the head, the action's pairs in order, digests from the default salts, and every
// byte outside A-Z a-z 0-9 - . _ @ percent-encoded.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "service/clock.h"
#include "service/service_config.h"
#include "service/service_runtime.h"
#include "service/store/store_connection.h"

namespace codeswap {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The app's value encoding.
std::string form_encode(const std::string& value);
std::string form_body(const Pairs& pairs);

// The stores a suite runs on; on two instances, each request of the fixture goes to the next
// instance in turn, as a load balancer would send it.
enum class StoreEngine { Sqlite, Postgres, PostgresTwoInstances };

class ServiceFixture : public ::testing::Test {
 protected:
  struct Reply {
    int status = 0;  // 0: no HTTP reply at all
    std::string body;
    nlohmann::json json;   // discarded when the body is no JSON
    std::string location;  // a redirect's target
  };

  void SetUp() override;
  void TearDown() override;

  // The engine of the store, set before SetUp: the file in the data folder, or a fresh
  // database on the tests' own PostgreSQL server.
  StoreEngine store_engine = StoreEngine::Sqlite;
  // The configuration the next start() uses; tests change it before starting again.
  ServiceConfig config;
  ManualClock clock;
  std::filesystem::path folder;
  std::ostringstream log;  // the service's log, when config.access_log is on
  // The lines of the log that hold any of `marks`, in order.
  std::vector<std::string> log_lines_with(std::initializer_list<std::string_view> marks) const;

  void start();
  void stop();
  // Turns every mail and post limit off, for tests of many players from one client.
  static void lift_limits(ServiceConfig& config);

  Reply post(const std::string& body) { return post_to(next_port(), body); }
  // POST /work.php to the service on another port (another instance); safe from any thread.
  static Reply post_to(int port, const std::string& body);
  Reply get(const std::string& target) { return get_at(next_port(), target); }
  // GET from the first instance's operator listener (GET /metrics).
  Reply get_operator(const std::string& target) { return get_at(operator_port, target); }
  static Reply get_at(int port, const std::string& target);
  Reply head_request(const std::string& target);
  // POST /work.php from another loopback source address (any 127.x.y.z), over a socket bound to
  // it before connecting, so the service sees a different client.
  Reply post_from(const std::string& source, const std::string& body);

  // The head of every action, then the action's own pairs.
  static Pairs head(const std::string& action);
  Reply get_list();
  Reply list_codes(const std::string& email, const std::string& pass, const std::string& regal);
  static std::string list_codes_body(const std::string& email, const std::string& pass,
                                     const std::string& regal);
  Reply check_email(const std::string& email);
  static std::string check_email_body(const std::string& email);
  static std::string post_key_body(const std::string& email, const std::string& pass,
                                   const std::string& regal, const std::string& key,
                                   const std::string& repost);
  Reply post_key(const std::string& email, const std::string& pass, const std::string& regal,
                 const std::string& key, const std::string& repost);
  Reply add_code(const std::string& email, const std::string& pass, const std::string& regal,
                 const std::string& keyadd, const std::string& keyadded, const std::string& added,
                 const std::string& reciprocal);
  static std::string add_code_body(const std::string& email, const std::string& pass,
                                   const std::string& regal, const std::string& keyadd,
                                   const std::string& keyadded, const std::string& added,
                                   const std::string& reciprocal);

  // Mail files in the outbox, oldest first.
  std::vector<std::filesystem::path> outbox() const;
  static std::string read_file(const std::filesystem::path& path);
  // The path and query of the validation link in a mail file.
  static std::string link_target(const std::filesystem::path& mail);
  // Presses the button of the link's page: POST /validate with the link's token.
  Reply confirm_link(const std::string& target);
  // POST /validate with this form body, following its redirect as a browser does.
  Reply post_validate(const std::string& body);
  // POST /validate with this form body and these header fields, answered as it is.
  Reply post_validate_once(const std::string& body, const Pairs& fields = {});

  // Registers the address, opens the link it was mailed, presses its button and fetches the
  // pass, as the app and its player would.
  std::string validated_pass(const std::string& email);

  // Points the next start() at a new, empty store (the data folder moves to folder/name).
  void use_fresh_store(const std::string& name);
  // A connection of the tests' own to the store the service uses.
  std::unique_ptr<StoreConnection> open_store() const;
  // Runs a counting query on the store.
  std::int64_t count(const std::string& sql) const;
  // The schema version the store records, and a way to write another one.
  std::int64_t schema_version() const;
  void set_schema_version(int version);

  bool on_postgres() const { return store_engine != StoreEngine::Sqlite; }
  // The port of the instance the next request goes to.
  int next_port();

  int port = 0;           // the first instance's
  int operator_port = 0;  // the first instance's operator listener

 private:
  struct Running {
    std::unique_ptr<ServiceRuntime> runtime;
    std::thread thread;
    int port = 0;
    int operator_port = 0;
  };
  void start_instance(Running& instance, std::ostream* log);

  Running first_;
  Running second_;  // with two instances
  std::atomic<unsigned> requests_{0};
};

// A suite that runs on every store engine (and on two PostgreSQL instances): derive its fixture
// from OnEveryStore<>, write its tests with TEST_P, and instantiate it with
// CODESWAP_ON_EVERY_STORE(Suite).
template <typename Base = ServiceFixture>
class OnEveryStore : public Base, public ::testing::WithParamInterface<StoreEngine> {
 protected:
  OnEveryStore() { this->store_engine = GetParam(); }
};

std::string store_engine_name(const ::testing::TestParamInfo<StoreEngine>& info);

#define CODESWAP_ON_EVERY_STORE(suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(Store, suite,                                                 \
                           ::testing::Values(StoreEngine::Sqlite, StoreEngine::Postgres, \
                                             StoreEngine::PostgresTwoInstances),         \
                           store_engine_name)

// The same on one instance of each engine, for a suite that reads the one access log.
#define CODESWAP_ON_EVERY_ENGINE(suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(Store, suite,                                                  \
                           ::testing::Values(StoreEngine::Sqlite, StoreEngine::Postgres), \
                           store_engine_name)

}  // namespace codeswap
