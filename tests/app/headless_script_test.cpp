// The script interface that drives a headless app, run end to end against a fake service.
#include "app/headless_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app_fixture.h"
#include "platform/dialogs/dialogs.h"
#include "platform/scene/scene.h"

namespace codeswap {
namespace {

class HeadlessScriptTest : public AppTest {
 protected:
  HeadlessScriptTest() { draws_pixels = true; }  // it takes screenshots
  int run(const std::string& text) {
    std::istringstream in(text);
    HeadlessScript script(*runtime);
    const int code = script.run(in, "test");
    error = script.error();
    return code;
  }
  std::string error;
};

TEST_F(HeadlessScriptTest, ATourLoadsTheCatalogueAndDumpsWhatIsOnScreen) {
  service.answer("GetList", R"({"data":[{"idd":"7","game":"Orbit","keytype":"Gift","totalcodes":2,"url":"","noreciprocal":"0","nouniversal":"0"}]})");
  start_app();
  const std::string dump = (data_dir / "dump.json").string();
  const std::string shot = (data_dir / "shot.png").string();
  EXPECT_EQ(run("# comment\nwait 1\nsettle\nwait 2\nclipboard HELLO-1\ndump " + dump + "\nscreenshot " + shot +
                "\nquit\nunknown-after-quit\n"),
            0)
      << error;
  std::ifstream in(dump);
  const nlohmann::json d = nlohmann::json::parse(in);
  EXPECT_EQ(d["screen"], "rm_list");
  EXPECT_EQ(d["state"]["ids"], nlohmann::json::array({"7"}));
  EXPECT_EQ(d["state"]["totalcodes"], nlohmann::json::array({2}));
  EXPECT_EQ(d["state"]["userid"], "Email");
  EXPECT_EQ(d["clipboard"], "HELLO-1");
  EXPECT_EQ(d["instances"][0]["kind"], "control");
  EXPECT_TRUE(d["dialogs"].empty());
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(HeadlessScriptTest, BadLinesStopTheRunAndNameTheProblem) {
  start_app();
  const char* bad[] = {"jump 1 2", "wait", "wait x", "tap 10", "drag 1 2 3 4", "wheel sideways 1 2",
                       "answer-yes", "screenshot", "key"};
  for (const char* line : bad) {
    EXPECT_EQ(run(std::string("wait 1\n") + line + "\n"), 2) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

TEST_F(HeadlessScriptTest, DialogsAreListedAndAnsweredOldestFirst) {
  start_app();
  platform::Dialogs& d = *runtime->app().services.dialogs;
  d.get_string("Search Game For:", "");
  d.ask_question("Change code?");
  EXPECT_EQ(run("answer orbit\nanswer-no\n"), 0) << error;
  EXPECT_FALSE(d.any_open());
  EXPECT_EQ(run("answer-cancel\n"), 2);
}

}  // namespace
}  // namespace codeswap
