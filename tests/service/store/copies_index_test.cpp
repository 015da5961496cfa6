// Who copied a player's code is found through an index on the copied code, on both engines, not
// by reading every copy ever made; and a copy changes the marks of the one it concerns only.

#include <set>

#include "service/store/schema_version.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class CopiesIndex : public OnEveryStore<> {
 protected:
  // The plan of the store's lookup of who copied the player's code for a game.
  std::string copiers_plan() {
    const auto connection = open_store();
    const std::string lookup =
        "SELECT cp.copier_id FROM codes mine JOIN copies cp ON cp.code_id = mine.id "
        "WHERE mine.game_id = 101 AND mine.user_id = 1";
    std::string plan;
    if (on_postgres()) {
      // A few rows are read fastest by scanning them; the question is whether the index serves.
      connection->execute("SET enable_seqscan = off");
      auto query = connection->query("EXPLAIN " + lookup);
      while (query.next()) plan += query.text(0) + "\n";
    } else {
      auto query = connection->query("EXPLAIN QUERY PLAN " + lookup);
      while (query.next()) plan += query.text(3) + "\n";
    }
    return plan;
  }
};

TEST_P(CopiesIndex, TheCopiersOfACodeAreLookedUpThroughIt) {
  EXPECT_EQ(schema_version(), kStoreSchemaVersion);
  EXPECT_NE(copiers_plan().find("copies_code"), std::string::npos) << copiers_plan();
}

TEST_P(CopiesIndex, AListMarksWhoCopiedTheAskersCodeAndOnlyThem) {
  stop();
  lift_limits(config);
  start();
  const std::string names[] = {"ann@example.com", "bob@example.com", "cy@example.com"};
  std::vector<std::string> passes;
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    passes.push_back(validated_pass(names[i]));
    const Reply posted = post_key(names[i], passes[i], "101", "CODE-" + std::to_string(i), "0");
    ids.push_back(std::to_string(posted.json.value("id_codeadded", 0)));
  }
  const auto marked_by = [&](int asker) {
    std::set<std::int64_t> marked;
    const Reply list = list_codes(names[asker], passes[asker], "101");
    for (const auto& row : list.json["data"]) {
      if (row["eachother"] == 1) marked.insert(row["iduser"].get<std::int64_t>());
    }
    return marked;
  };
  const auto user_id = [&](int i) {
    return count("SELECT id FROM users WHERE email = '" + names[i] + "'");
  };
  // Each step is listed at once by the one it concerns, and changes nobody else's marks.
  struct Step {
    int copier;
    int owner;
    std::vector<std::set<int>> marks;  // by asker: whose codes are marked
  };
  const Step steps[] = {
      {1, 0, {{1}, {}, {}}},
      {2, 0, {{1, 2}, {}, {}}},
      {0, 2, {{1, 2}, {}, {0}}},
      {1, 0, {{1, 2}, {}, {0}}},  // copied again: once is enough
  };
  for (int s = 0; s < static_cast<int>(std::size(steps)); ++s) {
    const Step& step = steps[s];
    // Every list is asked for before the copy, so what each instance keeps is in use.
    for (int asker = 0; asker < 3; ++asker) marked_by(asker);
    ASSERT_EQ(add_code(names[step.copier], passes[step.copier], "101", ids[step.copier], "0",
                       ids[step.owner], "0")
                  .status,
              200);
    for (int asker = 0; asker < 3; ++asker) {
      std::set<std::int64_t> expected;
      for (const int whose : step.marks[asker]) expected.insert(user_id(whose));
      EXPECT_EQ(marked_by(asker), expected) << "step " << s << " asker " << asker;
    }
  }
}

CODESWAP_ON_EVERY_STORE(CopiesIndex);

}  // namespace
}  // namespace codeswap
