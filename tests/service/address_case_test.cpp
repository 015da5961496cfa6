// An address is one mailbox whatever the case it is written in: one account, one mail interval,
// one set of passes, one posting limit.

#include "service/store/schema_version.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class AddressCase : public OnEveryStore<> {};

TEST_P(AddressCase, CaseVariantsAreOneAccount) {
  stop();
  config.post_limit_per_address = 2;
  start();
  ASSERT_EQ(check_email("Victim@example.com").json["valid"], 2);
  for (const char* variant :
       {"victim@example.com", "vIctim@example.com", "VICTIM@EXAMPLE.COM", "Victim@Example.Com"}) {
    EXPECT_EQ(check_email(variant).json, nlohmann::json({{"valid", 0}})) << variant;
  }
  EXPECT_EQ(outbox().size(), 1u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE email = 'Victim@example.com'"), 1);

  ASSERT_EQ(confirm_link(link_target(outbox().at(0))).status, 200);
  const Reply validated = check_email("VICTIM@example.com");
  ASSERT_EQ(validated.json["valid"], 1) << validated.body;
  const std::string pass = validated.json["codi"];
  EXPECT_EQ(post_key("victim@EXAMPLE.com", pass, "101", "V-1", "0").json["error"], 3);
  EXPECT_EQ(list_codes("viCTim@example.com", pass, "101").status, 200);
  EXPECT_EQ(post_key("Victim@example.com", pass, "101", "V-2", "0").json["error"], 4);
  EXPECT_EQ(post_key("victim@example.com", pass, "101", "V-3", "0").status, 429);

  clock.advance_minutes(10);
  EXPECT_EQ(check_email("VICTIM@EXAMPLE.COM").json["valid"], 3);  // the account, mailed again
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 1);
}

TEST_P(AddressCase, StoresHoldingCaseVariantsStillOpen) {
  // A store of the version before addresses were compared without case, holding two variants
  // (and nothing of the versions after it that the steps to come could not add again).
  stop();
  open_store()->execute(
      "DROP INDEX users_email_nocase;"
      "ALTER TABLE users DROP COLUMN blocked;"
      "DROP TABLE removed_codes;"
      "DROP INDEX pass_windows_link;"
      "ALTER TABLE pass_windows DROP COLUMN link_hash;"
      "ALTER TABLE validation_tokens DROP COLUMN asked_at;"
      "INSERT INTO users (id, email, created_at, last_mail_at) VALUES "
      "(1, 'Twice@example.com', 1, 1), (2, 'twice@example.com', 2, 2)");
  set_schema_version(2);
  start();
  EXPECT_EQ(schema_version(), kStoreSchemaVersion);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE email = 'twice@example.com' COLLATE NOCASE"),
            2);
  EXPECT_EQ(check_email("TWICE@example.com").json["valid"], 3);
  EXPECT_EQ(check_email("twice@example.com").json["valid"], 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 2);
}

CODESWAP_ON_EVERY_STORE(AddressCase);

}  // namespace
}  // namespace codeswap
