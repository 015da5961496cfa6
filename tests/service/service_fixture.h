#pragma once
// Runs a real service in-process on an ephemeral loopback port, with a manual clock, a store and
// outbox in a fresh temporary folder, and a small catalogue. Requests are built the way the app
// builds them: the head, the action's pairs in order, digests from the default salts, and every
// byte outside A-Z a-z 0-9 - . _ @ percent-encoded.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "service/clock.h"
#include "service/service_config.h"
#include "service/service_runtime.h"

namespace codeswap {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The app's value encoding.
std::string form_encode(const std::string& value);
std::string form_body(const Pairs& pairs);

class ServiceFixture : public ::testing::Test {
 protected:
  struct Reply {
    int status = 0;  // 0: no HTTP reply at all
    std::string body;
    nlohmann::json json;  // discarded when the body is no JSON
  };

  void SetUp() override;
  void TearDown() override;

  // The configuration the next start() uses; tests change it before starting again.
  ServiceConfig config;
  ManualClock clock;
  std::filesystem::path folder;
  std::ostringstream log;  // the service's log, when config.access_log is on

  void start();
  void stop();
  // Turns every mail and post limit off, for tests of many players from one client.
  static void lift_limits(ServiceConfig& config);

  Reply post(const std::string& body);
  Reply get(const std::string& target);
  Reply head_request(const std::string& target);
  // POST /work.php from another loopback source address (any 127.x.y.z), over a socket bound to
  // it before connecting, so the service sees a different client.
  Reply post_from(const std::string& source, const std::string& body);

  // The head of every action, then the action's own pairs.
  static Pairs head(const std::string& action);
  Reply get_list();
  Reply list_codes(const std::string& email, const std::string& pass, const std::string& regal);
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

  // Mail files in the outbox, oldest first.
  std::vector<std::filesystem::path> outbox() const;
  static std::string read_file(const std::filesystem::path& path);
  // The path and query of the validation link in a mail file.
  static std::string link_target(const std::filesystem::path& mail);
  // Presses the button of the link's page: POST /validate with the link's token.
  Reply confirm_link(const std::string& target);
  // POST /validate with this form body.
  Reply post_validate(const std::string& body);

  // Registers the address, opens the link it was mailed, presses its button and fetches the
  // pass, as the app and its player would.
  std::string validated_pass(const std::string& email);

  // Runs a counting query on the store file.
  std::int64_t count(const std::string& sql) const;

  int port = 0;

 private:
  std::unique_ptr<ServiceRuntime> runtime_;
  std::thread server_thread_;
};

}  // namespace codeswap
