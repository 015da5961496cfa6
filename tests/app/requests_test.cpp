// Request objects against a fake service on a loopback port: what each reply changes.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "app/clipboard.h"
#include "app/no_codes.h"
#include "app/saveload.h"
#include "app/settings_file.h"
#include "app/waiting.h"
#include "app_fixture.h"
#include "platform/dialogs/dialogs.h"
#include "platform/scene/scene.h"
#include "platform/storage/ini_file.h"

namespace codeswap {
namespace {

const char* catalogue_reply =
    R"({"data":[{"idd":"0","game":"Spotlight","keytype":"Promo","totalcodes":0,"url":"https://x.test/p","noreciprocal":"0","nouniversal":"0"},
               {"idd":"101","game":"Starfall","keytype":"Friend","totalcodes":"12","url":"","noreciprocal":"1","nouniversal":"0"}]})";

std::vector<std::string> messages(AppRuntime& r) {
  std::vector<std::string> out;
  for (const auto& d : r.app().services.dialogs->pending()) out.push_back(d.prompt);
  return out;
}

class RequestsTest : public AppTest {
 protected:
  // A started app with the catalogue loaded and game 101 open, as on the game screen.
  void open_game() {
    service.answer("GetList", catalogue_reply);
    start_app();
    settle_frame();
    state().giveaway = 1;
  }
};

TEST_F(RequestsTest, GetListReplyFillsTheCatalogueAndOpensTheList) {
  service.answer("GetList", catalogue_reply);
  start_app();
  settle_frame();
  EXPECT_EQ(scene().screen_name(), "rm_list");
  EXPECT_EQ(state().ids, (std::vector<std::string>{"0", "101"}));
  EXPECT_EQ(state().keytype, (std::vector<std::string>{"Promo", "Friend"}));
  EXPECT_EQ(state().totalcodes[0], AsReceived::from_integer(0));
  EXPECT_EQ(state().totalcodes[1], AsReceived::from_text("12"));
  EXPECT_EQ(state().noreciprocal[1], "1");
  ASSERT_EQ(service.bodies_of("GetList").size(), 1u);
  const std::string body = service.bodies_of("GetList")[0];
  EXPECT_EQ(body.substr(body.size() - 27), "&android=1&ios=0&winphone=0");
}

TEST_F(RequestsTest, UpdateNoticeShowsItsMessageThenTheListOrARestart) {
  service.answer("GetList", R"({"update":1,"miss":"New version out","data":[]})");
  start_app();
  settle_frame();
  EXPECT_EQ(scene().screen_name(), "rm_list");  // the later request wins
  EXPECT_EQ(messages(*runtime), std::vector<std::string>{"New version out"});

  service.answer("GetList", R"({"update":"1","miss":"Down for maintenance"})");
  scene().goto_screen("rm_start");
  frames(1);
  settle_frame();
  EXPECT_EQ(scene().screen_name(), "rm_start");
  frames(scene().frame_rate() * saveload::first_retry_seconds);
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_EQ(service.bodies_of("GetList").size(), 3u);  // the restart asked again
}

TEST_F(RequestsTest, WithoutAUsableReplyGetListTimesOutAfter500FramesAndRestarts) {
  service.answer("GetList", R"({"data":"not a list"})");
  start_app();
  ASSERT_TRUE(runtime->settle(10));
  frames(499);
  EXPECT_TRUE(messages(*runtime).empty());
  EXPECT_EQ(service.bodies_of("GetList").size(), 1u);
  frames(1);
  EXPECT_EQ(messages(*runtime), std::vector<std::string>{"Please check your internet connection or try again later"});
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_EQ(service.bodies_of("GetList").size(), 2u);
  EXPECT_EQ(scene().screen_name(), "rm_start");
}

TEST_F(RequestsTest, RepliesThatFailAcceptanceChangeNothing) {
  const std::pair<std::string, int> bad[] = {
      {R"([{"data":[]}])", 200},     {"7", 200},
      {"<html>Bad gateway</html>", 200}, {"", 200},
      {R"({"default":1,"data":[{"idd":"5"}]})", 200}, {catalogue_reply, 500},
  };
  for (const auto& [body, status] : bad) {
    service.answer("GetList", body, status);
    runtime.reset();
    start_app();
    settle_frame();
    frames(2);
    EXPECT_EQ(scene().screen_name(), "rm_start") << body;
    EXPECT_TRUE(state().ids.empty()) << body;
  }
}

TEST_F(RequestsTest, CatalogueRowsOfTheWrongShapeReadAsEmptyFields) {
  service.answer("GetList", R"({"data":[7,{"idd":12,"game":["x"],"totalcodes":3},"row"]})");
  start_app();
  settle_frame();
  EXPECT_EQ(scene().screen_name(), "rm_list");
  EXPECT_EQ(state().ids, (std::vector<std::string>{"", "12", ""}));
  EXPECT_EQ(state().game, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(state().totalcodes[1], AsReceived::from_integer(3));
}

TEST_F(RequestsTest, ListFriendCodesFillsTheCodesAndClearsTheSpinner) {
  open_game();
  service.answer("ListFriendCodes",
                 R"({"error":0,"data":[{"idgame":"101","idd":31,"code":"AB-12","iduser":4,"eachother":1},
                                       {"idgame":"101","idd":"32","code":"CD34","iduser":"5","eachother":0}]})");
  start_request("ListFriendCodes");
  EXPECT_EQ(count<waiting>(), 1u);
  settle_frame();
  EXPECT_EQ(state().codes_code, (std::vector<std::string>{"AB-12", "CD34"}));
  EXPECT_EQ(state().codes_id[0], AsReceived::from_integer(31));
  EXPECT_EQ(state().codes_id[1], AsReceived::from_text("32"));
  EXPECT_EQ(state().codes_eachother, (std::vector<double>{1, 0}));
  EXPECT_EQ(state().codes_added, (std::vector<int>{0, 0}));
  EXPECT_EQ(count<waiting>(), 0u);
  EXPECT_EQ(count<no_codes>(), 0u);
  EXPECT_EQ(count<saveload>(), 0u);  // the codes request ends itself; GetList ended with its screen
  const std::string body = service.bodies_of("ListFriendCodes").at(0);
  EXPECT_NE(body.find("&email=Email&pass=0&regal=101&noreciprocal=1&nouniversal=0&a="), std::string::npos);
}

TEST_F(RequestsTest, NoCodesShowsTheArtAndEveryPendingSpinnerGoes) {
  open_game();
  service.answer("ListFriendCodes", R"({"error":1})");
  start_request("ListFriendCodes");
  start_request("ListFriendCodes");
  EXPECT_EQ(count<waiting>(), 2u);
  settle_frame();
  EXPECT_EQ(count<waiting>(), 0u);
  EXPECT_GE(count<no_codes>(), 1u);
  EXPECT_TRUE(state().codes_id.empty());
  EXPECT_EQ(state().error, 1);
}

TEST_F(RequestsTest, CheckEmailOutcomes) {
  struct Case {
    const char* reply;
    const char* toast;
    const char* code;
  } cases[] = {
      {R"({"valid":2})", "EMAIL SENT! CHECK YOUR INBOX", "0"},
      {R"({"valid":3})", "EMAIL SENT AGAIN! CHECK YOUR INBOX", "0"},
      {R"({"valid":1,"codi":"fresh-pass"})", nullptr, "fresh-pass"},
      {R"({"valid":1})", nullptr, "0"},  // validated without a pass: nothing to keep
      {R"({"valid":9})", nullptr, "0"},
  };
  for (const Case& c : cases) {
    runtime.reset();
    std::filesystem::remove_all(data_dir);
    open_game();
    state().userid = "ann@example.com";
    service.answer("CheckEmail", c.reply);
    start_request("CheckEmail");
    EXPECT_EQ(state().pucclickar, 0);
    settle_frame();
    EXPECT_EQ(state().pucclickar, 1) << c.reply;
    EXPECT_EQ(state().code, c.code) << c.reply;
    EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{}) << c.reply;
    EXPECT_EQ(count<waiting>(), 0u);
    // A validated pass is saved at once, with the address.
    AppState reloaded;
    EXPECT_EQ(load_settings(reloaded), std::string(c.code) != "0") << c.reply;
    if (std::string(c.code) != "0") {
      EXPECT_EQ(reloaded.userid, "ann@example.com");
    }
  }
}

TEST_F(RequestsTest, PostYourKeyRecordsTheCodeIdAndReloadsTheCodes) {
  open_game();
  state().userid = "ann@example.com";
  state().code = "p";
  state().key = "AB-12";
  service.answer("PostYourKey", R"({"error":3,"id_codeadded":88})");
  service.answer("ListFriendCodes", R"({"error":1})");
  start_request("PostYourKey");
  EXPECT_EQ(state().pucclickar, 0);
  ASSERT_TRUE(runtime->settle(10));
  frames(1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"CODE INSERTED"});
  EXPECT_EQ(state().idkey.to_number(), 88);
  EXPECT_EQ(state().pucclickar, 1);
  EXPECT_EQ(count<waiting>(), 1u);  // the follow-up ListFriendCodes shows its own spinner
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_EQ(service.bodies_of("ListFriendCodes").size(), 1u);
  platform::SimpleIniFile mykeys;
  mykeys.open(data_dir / "mykeys.ini");
  EXPECT_EQ(mykeys.read("101", "idkey", ""), "88");
  const double minutes = mykeys.read_number("101", "temps", -1);
  EXPECT_NEAR(minutes, record_minutes_now(), 1);
  // PostYourKey bodies carry the pass and are never logged.
  EXPECT_NE(service.bodies_of("PostYourKey")[0].find("&key=AB-12&repost=0&a="), std::string::npos);
}

TEST_F(RequestsTest, PostYourKeyToastsByErrorAndWritesOnlyForKnownCodes) {
  struct Case {
    const char* reply;
    const char* toast;
    bool writes;
  } cases[] = {{R"({"error":1,"id_codeadded":5})", "CODE ALREADY EXISTS", true},
               {R"({"error":2})", "USER NOT VALID", false},
               {R"({"error":4,"id_codeadded":6})", "CODE UPDATED", true},
               {R"({"error":5,"id_codeadded":7})", "CODE RESUBMITTED", true},
               {R"({"error":8})", nullptr, false}};
  for (const Case& c : cases) {
    runtime.reset();
    std::filesystem::remove_all(data_dir);
    open_game();
    service.answer("PostYourKey", c.reply);
    start_request("PostYourKey");
    ASSERT_TRUE(runtime->settle(10));
    frames(1);
    EXPECT_EQ(toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{}) << c.reply;
    EXPECT_EQ(std::filesystem::exists(data_dir / "mykeys.ini"), c.writes) << c.reply;
    EXPECT_EQ(state().pucclickar, 1);
  }
}

TEST_F(RequestsTest, AddFriendCodeWithoutAnOwnCodeSendsNothing) {
  open_game();
  state().codes_id = {AsReceived::from_integer(31)};
  state().codes_iduser = {AsReceived::from_integer(4)};
  state().codes_eachother = {0};
  state().idcodeadded = 0;
  start_request("AddFriendCode");
  EXPECT_EQ(toasts(), std::vector<std::string>{"PLEASE ADD YOUR OWN CODE!"});
  EXPECT_EQ(count<waiting>(), 0u);
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_TRUE(service.bodies_of("AddFriendCode").empty());

  state().idkey = AsReceived::from_text("12");
  service.answer("AddFriendCode", R"({"ok":1})");
  start_request("AddFriendCode");
  ASSERT_TRUE(runtime->settle(10));
  ASSERT_EQ(service.bodies_of("AddFriendCode").size(), 1u);
  EXPECT_NE(service.bodies_of("AddFriendCode")[0].find("&keyadd=12&keyadded=4&added=31&reciprocal=0&a="),
            std::string::npos);
}

TEST_F(RequestsTest, AFailedRequestEndsItsSpinnerGivesTheGuardBackAndSaysSo) {
  settings.http_timeout_seconds = 1;
  using Arrange = std::function<void(FakeService&, const std::string&)>;
  // Each body would mean something if it were read.
  const char* meaningful = R"({"valid":2,"error":3,"id_codeadded":5,"data":[]})";
  struct Failure {
    const char* name;
    Arrange arrange;
    const char* toast = service_unreachable_toast;
  };
  const Failure failures[] = {
      {"HTTP 500", [&](FakeService& f, const std::string& a) { f.answer(a, meaningful, 500); }},
      {"cut short", [](FakeService& f, const std::string& a) { f.cut_short(a); }},
      {"junk",
       [](FakeService& f, const std::string& a) { f.answer(a, "<html>Bad gateway</html>"); }},
      // The service did answer: it turned the request down.
      {"default member",
       [](FakeService& f, const std::string& a) {
         f.answer(a, R"({"default":"bad pass","valid":2,"error":3})");
       },
       "THE SERVICE REFUSED IT! TRY AGAIN LATER"},
      {"redirect", [](FakeService& f, const std::string& a) { f.answer(a, "", 302); }},
      {"stall",
       [&](FakeService& f, const std::string& a) {
         f.answer(a, meaningful);
         f.stall(a, std::chrono::seconds(3));
       }},
  };
  for (const char* action : {"ListFriendCodes", "CheckEmail", "PostYourKey"}) {
    for (const auto& [name, arrange, toast] : failures) {
      const std::string what = std::string(action) + ", " + name;
      runtime.reset();
      std::filesystem::remove_all(data_dir);
      open_game();
      state().userid = "ann@example.com";
      state().code = "p";
      state().key = "AB-12";
      arrange(service, action);
      start_request(action);
      EXPECT_EQ(count<waiting>(), 1u) << what;
      settle_frame();
      EXPECT_EQ(count<waiting>(), 0u) << what;
      EXPECT_EQ(state().pucclickar, 1) << what;
      EXPECT_EQ(count<saveload>(), 0u) << what;  // nothing left waiting, so a later tap asks again
      EXPECT_EQ(toasts(), std::vector<std::string>{toast}) << what;
      EXPECT_FALSE(std::filesystem::exists(data_dir / "mykeys.ini")) << what;
    }
  }
}

TEST_F(RequestsTest, AnUpdateNoticeWithoutACatalogueIsShownWhileTheAppAsksAgainEverMoreSlowly) {
  settings.frame_rate = 2;  // minutes of waiting in few frames; the waits are counted in seconds
  service.answer("GetList", R"({"update":1,"miss":"Down for maintenance"})");
  start_app();
  settle_frame();
  // The frames from each notice to the next request, up to a minute apart.
  std::vector<int> waits;
  for (int round = 0; round < 9; ++round) {
    const size_t asked = service.bodies_of("GetList").size();
    int waited = 0;
    while (service.bodies_of("GetList").size() == asked && waited < 70 * scene().frame_rate()) {
      frames(1);
      ++waited;
      ASSERT_TRUE(runtime->settle(10));
    }
    waits.push_back(waited);
    settle_frame();  // the notice again
    EXPECT_EQ(scene().screen_name(), "rm_start");
    EXPECT_EQ(messages(*runtime), std::vector<std::string>{"Down for maintenance"});
  }
  const int second = scene().frame_rate();
  EXPECT_EQ(waits, (std::vector<int>{1 * second, 2 * second, 4 * second, 8 * second, 16 * second,
                                     32 * second, 60 * second, 60 * second, 60 * second}));

  // The service comes back: the catalogue opens, with the notice left for the player to close.
  service.answer("GetList", catalogue_reply);
  frames(60 * second);
  ASSERT_TRUE(runtime->settle(10));
  settle_frame();
  EXPECT_EQ(scene().screen_name(), "rm_list");
  EXPECT_EQ(state().ids, (std::vector<std::string>{"0", "101"}));
  EXPECT_EQ(state().update_restarts, 0);
}

TEST_F(RequestsTest, OnceTheCatalogueLoadsTheOldNoConnectionBoxGoes) {
  service.answer("GetList", R"({"data":"not a list"})");
  start_app();
  ASSERT_TRUE(runtime->settle(10));
  frames(saveload::getlist_timeout_frames);
  ASSERT_EQ(messages(*runtime), std::vector<std::string>{no_connection_message});
  service.answer("GetList", catalogue_reply);
  runtime->app().services.dialogs->show_message("Something else");
  settle_frame();
  EXPECT_EQ(scene().screen_name(), "rm_list");
  EXPECT_EQ(messages(*runtime), std::vector<std::string>{"Something else"});
}

TEST_F(RequestsTest, CodeRowsThatAreNotObjectsWithACodeAreLeftOut) {
  open_game();
  service.answer(
      "ListFriendCodes",
      R"({"error":0,"data":[1,2,{"idd":{}},null,{"idd":5,"code":""},{"idd":6,"code":[1]},"AB-12",)"
      R"({"idgame":"101","idd":7,"code":"CD-34","iduser":4,"eachother":1},{"idd":8,"code":99}]})");
  start_request("ListFriendCodes");
  settle_frame();
  EXPECT_EQ(state().codes_code, (std::vector<std::string>{"CD-34", "99"}));
  EXPECT_EQ(state().codes_id,
            (std::vector<AsReceived>{AsReceived::from_integer(7), AsReceived::from_integer(8)}));
  EXPECT_EQ(state().codes_eachother, (std::vector<double>{1, 0}));
  EXPECT_EQ(state().codes_added, (std::vector<int>{0, 0}));
}

TEST_F(RequestsTest, APostTakenWithoutAnIdIsARefusalNotALostConnection) {
  open_game();
  state().userid = "ann@example.com";
  state().code = "p";
  state().key = "AB-12";
  service.answer("PostYourKey", R"({"error":3})");
  service.answer("ListFriendCodes", R"({"error":0,"data":[]})");
  start_request("PostYourKey");
  settle_frame();
  EXPECT_EQ(toasts(), std::vector<std::string>{service_refused_toast});
}

TEST_F(RequestsTest, NumbersCountOnlyAsTheIntegersTheProtocolNames) {
  struct Case {
    const char* action;
    const char* reply;
  } cases[] = {
      {"CheckEmail", R"({"valid":1.7,"codi":"pass"})"},
      {"CheckEmail", R"({"valid":1e30,"codi":"pass"})"},
      {"CheckEmail", R"({"valid":4294967297,"codi":"pass"})"},  // 2^32 + 1
      {"CheckEmail", R"({"valid":2.5})"},
      {"PostYourKey", R"({"error":3.5,"id_codeadded":5})"},
      {"PostYourKey", R"({"error":1e30,"id_codeadded":5})"},
      {"PostYourKey", R"({"error":2147483651,"id_codeadded":5})"},
  };
  for (const Case& c : cases) {
    runtime.reset();
    std::filesystem::remove_all(data_dir);
    open_game();
    state().userid = "ann@example.com";
    service.answer(c.action, c.reply);
    service.answer("ListFriendCodes", R"({"error":1})");
    start_request(c.action);
    settle_frame();
    EXPECT_EQ(state().code, "0") << c.reply;
    EXPECT_EQ(toasts(), std::vector<std::string>{}) << c.reply;
    EXPECT_FALSE(std::filesystem::exists(data_dir / "mykeys.ini")) << c.reply;
    EXPECT_EQ(state().pucclickar, 1) << c.reply;
  }

  // "update" 1.5 is no notice: no message and no restart.
  runtime.reset();
  const size_t asked = service.bodies_of("GetList").size();
  service.answer("GetList", R"({"update":1.5,"miss":"Old version"})");
  start_app();
  settle_frame();
  frames(5);
  EXPECT_TRUE(messages(*runtime).empty());
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_EQ(service.bodies_of("GetList").size(), asked + 1);
}

TEST_F(RequestsTest, IdsBeyond64BitsReadAsMissingAndTheOthersGoBackAsReceived) {
  open_game();
  service.answer(
      "ListFriendCodes",
      R"({"error":0,"data":[{"idgame":1e308,"idd":1e308,"code":"AB-1","iduser":18446744073709551615,"eachother":1e308},
                                       {"idgame":"101","idd":9007199254740993,"code":"CD-2","iduser":"0042","eachother":1}]})");
  start_request("ListFriendCodes");
  settle_frame();
  ASSERT_EQ(state().codes_id.size(), 2u);
  state().idkey = AsReceived::from_text("12");
  service.answer("AddFriendCode", R"({"ok":1})");
  for (int row : {0, 1}) {
    state().idcodeadded = row;
    start_request("AddFriendCode");
    ASSERT_TRUE(runtime->settle(10));  // one at a time, so the bodies arrive in this order
  }
  const std::vector<std::string> sent = service.bodies_of("AddFriendCode");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0].find("&keyadd=12&keyadded=&added=&reciprocal=0&a="), std::string::npos)
      << sent[0];
  EXPECT_NE(sent[1].find("&keyadd=12&keyadded=0042&added=9007199254740993&reciprocal=1&a="),
            std::string::npos)
      << sent[1];
}

TEST_F(RequestsTest, TextsFromRepliesAreCutByCharactersAtTheirBounds) {
  const std::string huge(1 << 20, 'x');
  std::string e_acute;
  for (int i = 0; i < 5000; ++i) e_acute += "\xC3\xA9";
  const nlohmann::json catalogue = {{"update", 1},
                                    {"miss", huge},
                                    {"data",
                                     {{{"idd", "101"},
                                       {"game", huge},
                                       {"keytype", huge},
                                       {"totalcodes", huge},
                                       {"url", e_acute},
                                       {"noreciprocal", huge},
                                       {"nouniversal", "0"}}}}};
  service.answer("GetList", catalogue.dump());
  start_app();
  settle_frame();
  ASSERT_EQ(state().game.size(), 1u);
  EXPECT_EQ(state().game[0], std::string(256, 'x'));
  EXPECT_EQ(state().keytype[0], std::string(64, 'x'));
  EXPECT_EQ(state().totalcodes[0].to_text(), std::string(64, 'x'));
  EXPECT_EQ(state().noreciprocal[0], std::string(64, 'x'));
  EXPECT_EQ(state().url[0], e_acute.substr(0, 2 * 2048));
  EXPECT_EQ(messages(*runtime), std::vector<std::string>{std::string(1024, 'x')});

  state().giveaway = 0;
  state().userid = "ann@example.com";
  const nlohmann::json codes = {
      {"error", 0}, {"data", {{{"idgame", "101"}, {"idd", huge}, {"code", huge}, {"iduser", 4}}}}};
  service.answer("ListFriendCodes", codes.dump());
  service.answer("CheckEmail", nlohmann::json{{"valid", 1}, {"codi", huge}}.dump());
  start_request("ListFriendCodes");
  start_request("CheckEmail");
  settle_frame();
  ASSERT_EQ(state().codes_code.size(), 1u);
  EXPECT_EQ(state().codes_code[0], std::string(80, 'x'));
  EXPECT_EQ(state().codes_id[0].to_text(), std::string(64, 'x'));
  EXPECT_EQ(state().code, std::string(80, 'x'));
}

TEST_F(RequestsTest, AReplyReachesOnlyTheObjectThatSentIt) {
  open_game();
  service.answer("CheckEmail", R"({"valid":2})");
  service.answer("ListFriendCodes", R"({"error":1})");
  start_request("CheckEmail");
  start_request("ListFriendCodes");
  settle_frame();
  // Each handled its own reply by its own action: one toast, one no-codes art.
  EXPECT_EQ(toasts(), std::vector<std::string>{"EMAIL SENT! CHECK YOUR INBOX"});
  EXPECT_EQ(count<no_codes>(), 1u);
  EXPECT_EQ(state().valid, 2);
}

}  // namespace
}  // namespace codeswap
