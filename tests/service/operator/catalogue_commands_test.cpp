// `catalogue load` while the service runs: GetList answers the loaded file from every instance,
// and a game the file leaves out keeps its codes until a file lists it again.

#include <gmock/gmock.h>

#include <fstream>

#include "tests/service/operator/operator_fixture.h"

namespace codeswap {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The rows of GetList as "idd name totalcodes".
using Rows = std::vector<std::string>;

class CatalogueCommands : public OperatorFixture {
 protected:
  std::vector<Rows> catalogue_everywhere() {
    std::vector<Rows> answers;
    const int asks = store_engine == StoreEngine::PostgresTwoInstances ? 4 : 2;
    for (int ask = 0; ask < asks; ++ask) {
      Rows rows;
      const Reply reply = get_list();
      for (const auto& row : reply.json["data"]) {
        rows.push_back(row["idd"].get<std::string>() + " " + row["game"].get<std::string>() + " " +
                       std::to_string(row["totalcodes"].get<std::int64_t>()));
      }
      answers.push_back(rows);
    }
    return answers;
  }
  std::string write_file(const std::string& name, const std::string& text) {
    const auto path = folder / name;
    std::ofstream(path) << text;
    return path.string();
  }
};

TEST_P(CatalogueCommands, ALoadedCatalogueIsWhatGetListAnswersAndLeftOutGamesKeepTheirCodes) {
  const std::string pass = validated_pass("ann@example.com");
  ASSERT_EQ(post_key("ann@example.com", pass, "103", "GAMMA-1", "0").json["error"], 3);
  const Rows started = {"0 Spotlight 0", "101 Alpha Game 0", "102 Beta Game 0", "0 Second Promo 0",
                        "103 Gamma Game 1"};
  ASSERT_THAT(catalogue_everywhere(), ::testing::Each(ElementsAreArray(started)));

  struct Load {
    const char* what;
    std::string file;
    int status;
    std::vector<std::string> said;  // on standard output, or on standard error when refused
    Rows listed;
    int gamma_status;  // ListFriendCodes of game 103
  };
  const Load loads[] = {
      {"a new catalogue without game 103",
       R"({"entries": [
         {"id": 0, "name": "Fresh Promo", "kind": "Promo", "url": "https://fresh.example.com/"},
         {"id": 104, "name": "Delta Game", "kind": "Friend"},
         {"id": 101, "name": "Alpha Game", "kind": "Friend", "url": "https://alpha.example.com/"},
         {"id": 102, "name": "Beta Game II", "kind": "Invite", "noreciprocal": "1"}]})",
       0,
       {"loaded 4 entries from ", "\nadded 1: 104\n", "\nchanged 1: 102\n", "\nmoved 1\n",
        "\nno longer listed, their codes kept 1: 103 (1 code)\n", "\npromotions 1 (were 2)\n"},
       {"0 Fresh Promo 0", "104 Delta Game 0", "101 Alpha Game 0", "102 Beta Game II 0"},
       404},
      {"the first catalogue again",
       read_file(config.catalogue_file),
       0,
       {"loaded 5 entries from ", "\nlisted again, with the codes they kept 1: 103 (1 code)\n",
        "\nchanged 1: 102\n", "\nno longer listed, their codes kept 1: 104 (0 codes)\n"},
       started,
       200},
      {"a file with a bad entry",
       R"({"entries": [{"id": 101, "name": "Alpha Game"}]})",
       1,
       {"codeswap-service: catalogue not loaded: ", "entry 0 (id 101) needs a text \"kind\""},
       started,
       200},
      {"a file with a script link after a sound entry",
       R"({"entries": [{"id": 101, "name": "Alpha Game", "kind": "Friend"},
                       {"id": 102, "name": "Beta Game", "kind": "Invite", "url": "javascript:alert(1);"}]})",
       1,
       {"codeswap-service: catalogue not loaded: ",
        "entry 1 (id 102) has a \"url\" that is no http or https address"},
       started,
       200},
      {"a file with a NUL in a name",
       R"({"entries": [{"id": 101, "name": "Alpha\u0000Game", "kind": "Friend"}]})",
       1,
       {"codeswap-service: catalogue not loaded: ",
        "entry 0 (id 101) has a control character in its \"name\""},
       started,
       200},
  };
  int files = 0;
  for (const auto& load : loads) {
    const std::string file = write_file("load-" + std::to_string(++files) + ".json", load.file);
    const Outcome outcome = operate({"catalogue", "load", file});
    EXPECT_EQ(outcome.status, load.status) << load.what << ": " << outcome.err;
    for (const auto& said : load.said) {
      EXPECT_THAT(load.status == 0 ? outcome.out : outcome.err, HasSubstr(said)) << load.what;
    }
    EXPECT_THAT(outcome.err,
                HasSubstr(" LOAD /catalogue " + std::string(load.status == 0 ? "200 " : "400 0\n")))
        << load.what;
    EXPECT_THAT(catalogue_everywhere(), ::testing::Each(ElementsAreArray(load.listed)))
        << load.what;
    const Reply gamma = list_codes("Email", "0", "103");
    EXPECT_EQ(gamma.status, load.gamma_status) << load.what;
    if (load.gamma_status == 200) {
      EXPECT_EQ(gamma.json["data"][0]["code"], "GAMMA-1") << load.what;
    }
  }
}

CODESWAP_ON_EVERY_STORE(CatalogueCommands);

}  // namespace
}  // namespace codeswap
