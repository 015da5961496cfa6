// The five actions answer the members and values the app reads, with the types it expects.

#include <functional>

#include "common/request_digest.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class ProtocolConformance : public OnEveryStore<> {
 protected:
  // Every member of `expected` is in the reply with the same value and JSON type.
  static void expect_members(const Reply& reply, const nlohmann::json& expected,
                             const std::string& what) {
    ASSERT_TRUE(reply.json.is_object()) << what << ": " << reply.body;
    for (const auto& [name, value] : expected.items()) {
      ASSERT_TRUE(reply.json.contains(name)) << what << ": no \"" << name << "\" in " << reply.body;
      EXPECT_EQ(reply.json[name], value) << what << ": \"" << name << "\" in " << reply.body;
    }
  }
  static std::string id_of(const Reply& reply) {
    return std::to_string(reply.json.value("id_codeadded", std::int64_t{0}));
  }
};

TEST_P(ProtocolConformance, GetListRowsHaveTheTypesTheAppSendsBack) {
  const Reply reply = get_list();
  ASSERT_EQ(reply.status, 200);
  EXPECT_FALSE(reply.json.contains("update"));
  const auto& data = reply.json["data"];
  ASSERT_EQ(data.size(), 5u);
  const char* names[] = {"Spotlight", "Alpha Game", "Beta Game", "Second Promo", "Gamma Game"};
  const char* ids[] = {"0", "101", "102", "0", "103"};
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto& row = data[i];
    EXPECT_EQ(row["game"], names[i]);
    EXPECT_EQ(row["idd"], ids[i]);  // text, not a number
    for (const char* text_member : {"game", "keytype", "url", "noreciprocal", "nouniversal"}) {
      EXPECT_TRUE(row[text_member].is_string()) << text_member << " of row " << i;
    }
    EXPECT_TRUE(row["totalcodes"].is_number_integer());
  }
  EXPECT_EQ(data[0]["keytype"], "Promo");
  EXPECT_EQ(data[0]["url"], "https://spotlight.example.com/");
  EXPECT_EQ(data[2]["noreciprocal"], "1");
  EXPECT_EQ(data[4]["nouniversal"], "1");
}

TEST_P(ProtocolConformance, NoticeRidesOnEveryCatalogue) {
  stop();
  config.notice = "Maintenance tonight";
  start();
  for (int i = 0; i < 2; ++i) {
    const Reply reply = get_list();
    EXPECT_EQ(reply.json["update"], 1);
    EXPECT_EQ(reply.json["miss"], "Maintenance tonight");
    EXPECT_EQ(reply.json["data"].size(), 5u);
  }
}

TEST_P(ProtocolConformance, ActionsAnswerEachValueOfTheProtocol) {
  const std::string alice = "alice@example.com";
  const std::string bob = "bob.b@example.org";
  const std::string alice_pass = validated_pass(alice);
  clock.advance_minutes(1);
  const std::string bob_pass = validated_pass(bob);
  ASSERT_FALSE(alice_pass.empty());
  ASSERT_FALSE(bob_pass.empty());

  std::string alice_code_id;
  std::string bob_code_id;
  struct Step {
    const char* what;
    std::function<Reply()> request;
    nlohmann::json expected;
    std::function<void(const Reply&)> more = nullptr;
  };
  const Step steps[] = {
      {"catalogue before any code", [&] { return get_list(); }, nlohmann::json::object(),
       [&](const Reply& r) { EXPECT_EQ(r.json["data"][1]["totalcodes"], 0); }},
      {"unregistered list of an empty game",
       [&] { return list_codes("Email", "0", "101"); },
       {{"error", 1}, {"data", nlohmann::json::array()}}},
      {"new address is mailed", [&] { return check_email("carol@example.net"); }, {{"valid", 2}}},
      {"mail again right away sends nothing",
       [&] { return check_email("carol@example.net"); },
       {{"valid", 0}}},
      {"mail again after the interval",
       [&] {
         clock.advance_minutes(10);
         return check_email("carol@example.net");
       },
       {{"valid", 3}}},
      {"not validated cannot post",
       [&] { return post_key("carol@example.net", "0", "101", "CAROL-1", "0"); },
       {{"error", 2}}},
      {"wrong pass cannot post",
       [&] { return post_key(alice, bob_pass, "101", "X-1", "0"); },
       {{"error", 2}}},
      {"first code is inserted",
       [&] { return post_key(alice, alice_pass, "101", "ALPHA-1", "0"); },
       {{"error", 3}},
       [&](const Reply& r) {
         EXPECT_TRUE(r.json["id_codeadded"].is_number_integer());
         alice_code_id = id_of(r);
       }},
      {"same code again exists",
       [&] { return post_key(alice, alice_pass, "101", "ALPHA-1", "0"); },
       {{"error", 1}},
       [&](const Reply& r) { EXPECT_EQ(id_of(r), alice_code_id); }},
      {"different code updates",
       [&] { return post_key(alice, alice_pass, "101", "ALPHA.2", "0"); },
       {{"error", 4}},
       [&](const Reply& r) { EXPECT_EQ(id_of(r), alice_code_id); }},
      {"another's code exists",
       [&] { return post_key(bob, bob_pass, "101", "ALPHA.2", "0"); },
       {{"error", 1}},
       [&](const Reply& r) { EXPECT_EQ(id_of(r), alice_code_id); }},
      {"second player's code",
       [&] { return post_key(bob, bob_pass, "101", "BOB-1", "0"); },
       {{"error", 3}},
       [&](const Reply& r) { bob_code_id = id_of(r); }},
      {"unregistered list shows all, newest first",
       [&] { return list_codes("Email", "0", "101"); },
       {{"error", 0}},
       [&](const Reply& r) {
         ASSERT_EQ(r.json["data"].size(), 2u);
         EXPECT_EQ(r.json["data"][0]["code"], "BOB-1");
         EXPECT_EQ(r.json["data"][1]["code"], "ALPHA.2");
         EXPECT_EQ(r.json["data"][1]["eachother"], 0);
       }},
      {"own code is left out",
       [&] { return list_codes(alice, alice_pass, "101"); },
       {{"error", 0}},
       [&](const Reply& r) {
         ASSERT_EQ(r.json["data"].size(), 1u);
         const auto& row = r.json["data"][0];
         EXPECT_EQ(row["code"], "BOB-1");
         EXPECT_EQ(row["eachother"], 0);
         EXPECT_TRUE(row["code"].is_string());
         EXPECT_TRUE(row["eachother"].is_number_integer());
         EXPECT_EQ(std::to_string(row["idd"].get<std::int64_t>()), bob_code_id);
         EXPECT_EQ(row["idgame"], 101);
         EXPECT_TRUE(row["iduser"].is_number_integer());
       }},
      {"bob copies alice's code",
       [&] { return add_code(bob, bob_pass, "101", bob_code_id, "1", alice_code_id, "0"); },
       {{"ok", 1}}},
      {"copying again changes nothing",
       [&] { return add_code(bob, bob_pass, "101", bob_code_id, "1", alice_code_id, "0"); },
       {{"ok", 1}},
       [&](const Reply&) { EXPECT_EQ(count("SELECT COUNT(*) FROM copies"), 1); }},
      {"alice sees that bob added her",
       [&] { return list_codes(alice, alice_pass, "101"); },
       {{"error", 0}},
       [&](const Reply& r) { EXPECT_EQ(r.json["data"][0]["eachother"], 1); }},
      {"bob's own view marks nothing",
       [&] { return list_codes(bob, bob_pass, "101"); },
       {{"error", 0}},
       [&](const Reply& r) { EXPECT_EQ(r.json["data"][0]["eachother"], 0); }},
      {"the public view marks nothing",
       [&] { return list_codes("Email", "0", "101"); },
       {{"error", 0}},
       [&](const Reply& r) {
         for (const auto& row : r.json["data"]) EXPECT_EQ(row["eachother"], 0);
       }},
      {"a registered player without pass sees the public list",
       [&] { return list_codes("carol@example.net", "0", "101"); },
       {{"error", 0}},
       [&](const Reply& r) { EXPECT_EQ(r.json["data"].size(), 2u); }},
      {"counts reach the catalogue", [&] { return get_list(); }, nlohmann::json::object(),
       [&](const Reply& r) {
         EXPECT_EQ(r.json["data"][1]["totalcodes"], 2);
         EXPECT_EQ(r.json["data"][2]["totalcodes"], 0);
       }},
  };
  for (const auto& step : steps) {
    const Reply reply = step.request();
    EXPECT_EQ(reply.status, 200) << step.what << ": " << reply.body;
    expect_members(reply, step.expected, step.what);
    EXPECT_FALSE(reply.json.contains("default")) << step.what;
    if (step.more) step.more(reply);
  }
}

TEST_P(ProtocolConformance, NoReciprocalGameNeverMarksEachOther) {
  const std::string alice = "alice@example.com";
  const std::string bob = "bob@example.com";
  const std::string alice_pass = validated_pass(alice);
  const std::string bob_pass = validated_pass(bob);
  const std::string alice_id = id_of(post_key(alice, alice_pass, "102", "A1", "0"));
  const std::string bob_id = id_of(post_key(bob, bob_pass, "102", "B1", "0"));
  EXPECT_EQ(add_code(bob, bob_pass, "102", bob_id, "1", alice_id, "0").json["ok"], 1);
  const Reply list = list_codes(alice, alice_pass, "102");
  ASSERT_EQ(list.json["data"].size(), 1u);
  EXPECT_EQ(list.json["data"][0]["eachother"], 0);
}

TEST_P(ProtocolConformance, DigestsAndPassesAreChecked) {
  const std::string alice = "alice@example.com";
  const std::string pass = validated_pass(alice);
  const std::string code_id = id_of(post_key(alice, pass, "101", "ALPHA-1", "0"));
  const DigestSalts salts;
  const std::string read = read_digest(salts, alice);
  const std::string write = write_digest(salts, alice);
  const std::string wrong_s = action_digest(salts, "GetLis");

  const auto body = [&](const std::string& action, const std::string& s, Pairs pairs) {
    Pairs all = head(action);
    all[1].second = s;
    all.insert(all.end(), pairs.begin(), pairs.end());
    return form_body(all);
  };
  const Pairs list = {{"email", alice},
                      {"pass", pass},
                      {"regal", "101"},
                      {"noreciprocal", "0"},
                      {"nouniversal", "0"}};
  const Pairs post_pairs = {
      {"email", alice}, {"pass", pass}, {"regal", "101"}, {"key", "ALPHA-2"}, {"repost", "0"}};
  const Pairs add = {{"email", alice},  {"pass", pass},     {"regal", "101"},   {"keyadd", code_id},
                     {"keyadded", "1"}, {"added", code_id}, {"reciprocal", "0"}};
  const auto with = [](Pairs pairs, std::string name, std::string value) {
    pairs.emplace_back(std::move(name), std::move(value));
    return pairs;
  };
  const auto good_s = [&](const std::string& action) { return action_digest(salts, action); };
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"GetList with a wrong s", body("GetList", wrong_s, {}), 403},
      {"GetList with an upper-case s",
       [&] {
         std::string upper = good_s("GetList");
         for (auto& c : upper) c = static_cast<char>(std::toupper(c));
         return body("GetList", upper, {});
       }(),
       403},
      {"s of another action",
       body("CheckEmail", good_s("GetList"), with({{"email", alice}}, "a", read)), 403},
      {"ListFriendCodes with a write digest",
       body("ListFriendCodes", good_s("ListFriendCodes"), with(list, "a", write)), 403},
      {"ListFriendCodes with a wrong pass",
       body("ListFriendCodes", good_s("ListFriendCodes"),
            [&] {
              Pairs p = with(list, "a", read);
              p[1].second = "deadbeef";
              return p;
            }()),
       403},
      {"CheckEmail with a write digest",
       body("CheckEmail", good_s("CheckEmail"), with({{"email", alice}}, "a", write)), 403},
      {"CheckEmail with the digest of another address",
       body("CheckEmail", good_s("CheckEmail"), with({{"email", "eve@example.com"}}, "a", read)),
       403},
      {"PostYourKey with a read digest",
       body("PostYourKey", good_s("PostYourKey"), with(post_pairs, "a", read)), 403},
      {"AddFriendCode with a read digest",
       body("AddFriendCode", good_s("AddFriendCode"), with(add, "a", read)), 403},
      {"AddFriendCode with a wrong pass",
       body("AddFriendCode", good_s("AddFriendCode"),
            [&] {
              Pairs p = with(add, "a", write);
              p[1].second = "0";
              return p;
            }()),
       403},
      {"AddFriendCode of a missing code",
       body("AddFriendCode", good_s("AddFriendCode"),
            [&] {
              Pairs p = with(add, "a", write);
              p[5].second = "999999";
              return p;
            }()),
       404},
      {"AddFriendCode of a code of another game",
       body("AddFriendCode", good_s("AddFriendCode"),
            [&] {
              Pairs p = with(add, "a", write);
              p[2].second = "103";
              return p;
            }()),
       404},
      {"control: the same requests pass with good digests",
       body("ListFriendCodes", good_s("ListFriendCodes"), with(list, "a", read)), 200},
  };
  for (const auto& c : cases) {
    const Reply reply = post(c.body);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    if (c.status != 200) {
      EXPECT_TRUE(reply.json.is_object() && reply.json.contains("default")) << c.what;
    }
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM copies"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE code = 'ALPHA-2'"), 0);
}

CODESWAP_ON_EVERY_STORE(ProtocolConformance);

}  // namespace
}  // namespace codeswap
