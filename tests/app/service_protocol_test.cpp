/*
 * Checks the text of the requests for the code service and which of its replies are taken. The
 * request tests start from one filled AppState: request_pairs turns it and an action name into
 * ordered pairs, and form_body or loggable_body joins these into the string that is compared or
 * searched. Expected digests are recomputed from the same DigestSalts, so the tests fix how
 * prefix, value and suffix are joined, not the salts themselves. The last test hands raw reply
 * bodies to accept_reply.
 */
#include "app/service_protocol.h"

#include <gtest/gtest.h>

#include "common/sha1.h"

namespace codeswap {
namespace {

AppState open_game_state() {
  AppState s;
  s.android = 1;
  s.userid = "ann@example.com";
  s.code = "p4ss";
  s.ids = {"0", "101"};
  s.noreciprocal = {"", "1"};
  s.nouniversal = {"", "0"};
  // Selects slot 1 of ids, noreciprocal and nouniversal, so the bodies carry regal=101,
  // noreciprocal=1 and nouniversal=0; slot 0 holds other values, which would show an index off by
  // one.
  s.giveaway = 1;
  s.key = "AB-12.c";
  s.resubmit = 1;
  s.idkey = AsReceived::from_text("77");
  s.codes_iduser = {AsReceived::from_integer(9)};
  s.codes_id = {AsReceived::from_integer(555)};
  s.codes_eachother = {1};
  // Selects the first entry of the codes_ lists and counts from 0: keyadded=9, added=555,
  // reciprocal=1.
  s.idcodeadded = 0;
  return s;
}

TEST(ServiceProtocol, BodiesCarryTheirPairsInOrderByteForByte) {
  const DigestSalts salts;
  const AppState s = open_game_state();
  const std::string s_get = codeswap::sha1_hex(salts.action_prefix + "GetList" + salts.action_suffix);
  // The account digests cover only the userid. ListFriendCodes and CheckEmail take the read salts,
  // PostYourKey and AddFriendCode the write salts.
  const std::string read = codeswap::sha1_hex(salts.read_prefix + s.userid + salts.read_suffix);
  const std::string write = codeswap::sha1_hex(salts.write_prefix + s.userid + salts.write_suffix);
  // The s digest covers the action's name, so it differs from action to action.
  const auto head = [&](const std::string& action) {
    return "Action=" + action + "&s=" + codeswap::sha1_hex(salts.action_prefix + action + salts.action_suffix) +
           "&android=1&ios=0&winphone=0";
  };
  struct Case {
    std::string action, body;
  } cases[] = {
      {"GetList", "Action=GetList&s=" + s_get + "&android=1&ios=0&winphone=0"},
      {"ListFriendCodes", head("ListFriendCodes") +
                              "&email=ann@example.com&pass=p4ss&regal=101&noreciprocal=1&nouniversal=0&a=" + read},
      {"CheckEmail", head("CheckEmail") + "&email=ann@example.com&a=" + read},
      {"PostYourKey", head("PostYourKey") + "&email=ann@example.com&pass=p4ss&regal=101&key=AB-12.c&repost=1&a=" + write},
      {"AddFriendCode", head("AddFriendCode") +
                            "&email=ann@example.com&pass=p4ss&regal=101&keyadd=77&keyadded=9&added=555&reciprocal=1&a=" +
                            write},
  };
  for (const Case& c : cases) EXPECT_EQ(form_body(request_pairs(s, salts, c.action)), c.body) << c.action;
  EXPECT_EQ(s_get.size(), 40u);
}

TEST(ServiceProtocol, TheLoggedBodyLeavesOutThePass) {
  const AppState s = open_game_state();
  const std::string logged = loggable_body(request_pairs(s, DigestSalts{}, "ListFriendCodes"));
  EXPECT_EQ(logged.find("pass"), std::string::npos);
  EXPECT_EQ(logged.find("p4ss"), std::string::npos);
  // email next to regal shows that the whole pass pair went, separator included, and nothing else
  // between them.
  EXPECT_NE(logged.find("&email=ann@example.com&regal=101"), std::string::npos);
}

TEST(ServiceProtocol, ValuesThatCouldAddOrChangeAPairAreEscaped) {
  AppState s = open_game_state();
  // Left raw, the & and = would end the pass value and start a second email pair.
  s.code = "x&email=evil@x.io";
  s.ids[1] = "1 2#%=";
  const std::string body = form_body(request_pairs(s, DigestSalts{}, "PostYourKey"));
  EXPECT_NE(body.find("&pass=x%26email%3Devil@x.io&"), std::string::npos) << body;
  EXPECT_NE(body.find("&regal=1%202%23%25%3D&"), std::string::npos) << body;
  EXPECT_EQ(form_value("Az09-._@"), "Az09-._@");
  // Escaping goes byte by byte, so a two-byte character gives two escapes. A plus is escaped
  // because form decoding reads a raw one as a space.
  EXPECT_EQ(form_value("\xC3\xA9+"), "%C3%A9%2B");
}

TEST(ServiceProtocol, AnOpenGameOutsideTheCatalogueSendsEmptyValues) {
  AppState s = open_game_state();
  // Both indexes lie past the ends of their lists: 7 with two games, 3 with one code. The pairs
  // must stay, with empty values; keyadd comes from idkey, which is not indexed, and keeps its 77.
  s.giveaway = 7;
  s.idcodeadded = 3;
  const std::string body = form_body(request_pairs(s, DigestSalts{}, "AddFriendCode"));
  EXPECT_NE(body.find("&regal=&keyadd=77&keyadded=&added=&reciprocal=&a="), std::string::npos) << body;
}

TEST(ServiceProtocol, OnlyObjectsWithoutDefaultAreAccepted) {
  // Being a JSON object is enough, even without data. Arrays, bare values, HTML and cut-off JSON
  // are refused, and a "default" key refuses an object even when it also carries data.
  struct Case {
    const char* body;
    bool accepted;
  } cases[] = {
      {"{\"data\":[]}", true},
      {"{}", true},
      {"[{\"data\":[]}]", false},
      {"42", false},
      {"\"text\"", false},
      {"", false},
      {"not json", false},
      {"<html><body>500 Internal Server Error</body></html>", false},
      {"{\"default\":1,\"data\":[{\"idd\":\"1\"}]}", false},
      {"{\"data\":[", false},
  };
  for (const Case& c : cases) EXPECT_EQ(accept_reply(c.body).has_value(), c.accepted) << c.body;
}

}  // namespace
}  // namespace codeswap
