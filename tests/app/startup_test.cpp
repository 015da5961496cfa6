// The controller's start-up at every screen start and the settings file "tot.bin".
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/control.h"
#include "app/settings_file.h"
#include "app_fixture.h"
#include "platform/scene/scene.h"
#include "platform/storage/protected_map.h"

namespace codeswap {
namespace {

class StartupTest : public AppTest {
 protected:
  // The frame after goto_screen lets the change take place, start-up included, before a test reads
  // the state.
  void next_screen() {
    scene().goto_screen("rm_list");
    frames(1);
  }
};

TEST_F(StartupTest, FirstStartOnTheDesktopUsesTheDefaultsAndReportsAndroid) {
  start_app();
  EXPECT_EQ(state().userid, "Email");
  EXPECT_EQ(state().code, "0");
  EXPECT_EQ(state().contador, 1);
  EXPECT_EQ(state().android, 1);
  EXPECT_EQ(state().ios, 0);
  EXPECT_EQ(state().windowsphone, 0);
  EXPECT_EQ(state().itemid, -1);
  EXPECT_EQ(state().pucclickar, 1);
}

TEST_F(StartupTest, SavedSettingsComeBackAtTheNextScreenStartWithTheirSystemFlags) {
  start_app();
  state().userid = "ann@example.com";
  state().code = "pass-1";
  state().contador = 7;
  // The reverse of the flags a first start sets here, so finding them again proves that they came
  // from the file and were not set afresh for this system.
  state().android = 0;
  state().ios = 1;  // written on another system
  save_settings();
  // These three change after the save: userid must return from the file, pucclickar to 1 and
  // codes_code to empty.
  state().userid = "someone@else.org";
  state().pucclickar = 0;
  state().codes_code = {"X"};
  next_screen();
  EXPECT_EQ(state().userid, "ann@example.com");
  EXPECT_EQ(state().code, "pass-1");
  EXPECT_EQ(state().contador, 7);
  EXPECT_EQ(state().ios, 1);
  EXPECT_EQ(state().android, 0);
  EXPECT_EQ(state().pucclickar, 1);
  EXPECT_TRUE(state().codes_code.empty());
}

TEST_F(StartupTest, AnAddressThatWasNotSavedIsGoneAfterAScreenChange) {
  start_app();
  // Nothing is saved before the screen change, so start-up puts the default back over the typed
  // address.
  state().userid = "typed@example.com";
  next_screen();
  EXPECT_EQ(state().userid, "Email");
}

TEST_F(StartupTest, AFileWithoutTheAddressKeyCountsAsNoFile) {
  // Written with the program's own key, so the file can be opened and only the absent
  // global.userid can make it count as no file.
  platform::SodiumProtectedMap file(settings.settings_key);
  // Both values differ from the defaults 1 and "0", so a file taken in part would show.
  file.save(data_dir / settings_file_name, {{"global.contador", 40.0}, {"global.code", std::string("x")}});
  start_app();
  EXPECT_EQ(state().contador, 1);
  EXPECT_EQ(state().code, "0");
}

TEST_F(StartupTest, AStoredKeyThatIsMissingKeepsItsStartUpValue) {
  platform::SodiumProtectedMap file(settings.settings_key);
  // With global.userid present the file counts, and each other key is then looked up by itself:
  // contador becomes 9, while code and android keep their defaults.
  file.save(data_dir / settings_file_name, {{"global.userid", std::string("ann@example.com")}, {"global.contador", 9.0}});
  start_app();
  EXPECT_EQ(state().userid, "ann@example.com");
  EXPECT_EQ(state().contador, 9);
  EXPECT_EQ(state().code, "0");
  EXPECT_EQ(state().android, 1);
}

TEST_F(StartupTest, StoredNumbersAnIntCannotHoldCountAsMissing) {
  platform::SodiumProtectedMap file(settings.settings_key);
  // Converting a double outside the int range, or NaN, to int is undefined behaviour in C++, so
  // the range must be checked before the cast. 2147483648 is one more than the largest 32-bit int.
  // The numeric userid still counts as present, so the file as a whole is accepted and "pass" is
  // read.
  file.save(data_dir / settings_file_name, {{"global.userid", 1e308},
                                            {"global.code", std::string("pass")},
                                            {"global.contador", std::nan("")},
                                            {"global.android", 2147483648.0},
                                            {"global.ios", 1e308},
                                            {"global.windowsphone", 0.5}});
  start_app();
  EXPECT_EQ(state().userid, "1e+308");  // a number where a text belongs keeps its spelling
  EXPECT_EQ(state().code, "pass");
  EXPECT_EQ(state().contador, 1);
  EXPECT_EQ(state().android, 1);
  EXPECT_EQ(state().ios, 0);
  EXPECT_EQ(state().windowsphone, 0);
}

TEST_F(StartupTest, TheTemporaryFilesOfAWriteThatWasKilledGoAtTheNextStart) {
  // Three leftovers, each with a dot before the real file's name and .tmp- after it, beside one
  // finished loog.ini. The clean-up must tell them apart although the finished name is contained
  // in a leftover's name.
  for (const char* name :
       {".loog.ini.tmp-Q1w2E3", ".tot.bin.tmp-a1b2c3", ".mykeys.ini.tmp-zzzzzz", "loog.ini"})
    std::ofstream(data_dir / name) << "[2]\nCode=kept\n";
  start_app();
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(data_dir))
    if (entry.path().filename().string().find(".tmp-") != std::string::npos)
      left.push_back(entry.path().string());
  EXPECT_TRUE(left.empty());
  EXPECT_TRUE(std::filesystem::exists(data_dir / "loog.ini"));
}

TEST_F(StartupTest, AFileWrittenWithAnotherKeyIsNotRead) {
  // The file is there and complete, but sealed with a different key. Start-up must carry on with
  // the defaults, as if no file existed.
  platform::SodiumProtectedMap other("another key");
  other.save(data_dir / settings_file_name, {{"global.userid", std::string("ann@example.com")}});
  start_app();
  EXPECT_EQ(state().userid, "Email");
}

}  // namespace
}  // namespace codeswap
