// An address is one mailbox whatever the case it is written in: one account, one mail interval,
// one set of passes, one posting limit.

#include "service/store/schema_version.h"
#include "service/store/sqlite/sqlite_connection.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class AddressCase : public ServiceFixture {};

TEST_F(AddressCase, CaseVariantsAreOneAccount) {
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

TEST_F(AddressCase, StoresHoldingCaseVariantsStillOpen) {
  // A store of the version before addresses were compared without case, holding two variants.
  stop();
  {
    SqliteConnection connection((std::filesystem::path(config.data_dir) / "codeswap.db").string());
    connection.execute(
        "DROP INDEX users_email_nocase; PRAGMA user_version=2;"
        "INSERT INTO users (email, created_at, last_mail_at) VALUES "
        "('Twice@example.com', 1, 1), ('twice@example.com', 2, 2)");
  }
  start();
  EXPECT_EQ(count("PRAGMA user_version"), kStoreSchemaVersion);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE email LIKE 'twice@example.com'"), 2);
  EXPECT_EQ(check_email("TWICE@example.com").json["valid"], 3);
  EXPECT_EQ(check_email("twice@example.com").json["valid"], 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 2);
}

}  // namespace
}  // namespace codeswap
