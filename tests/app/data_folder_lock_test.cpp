// Two copies of the program on one data folder would each keep their own counters and settings
// and write over the other's records: the second one says so and stops, touching nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"

extern char** environ;

namespace codeswap {
namespace {

class DataFolderLockTest : public AppTest {
 protected:
  // Starts the headless program on the test's folder with `extra` flags; given `script_pipe`,
  // it reads its script from a pipe whose end that returns stays open (so it waits). Its error
  // output goes to the file `errors`.
  pid_t start_program(const std::vector<std::string>& extra, int* script_pipe,
                      const std::string& errors) {
    std::vector<std::string> args = {CODESWAP_PROGRAM,  "--headless", "--data-dir",
                                     data_dir.string(), "--endpoint", service.endpoint()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int ends[2] = {-1, -1};
    if (script_pipe) {
      if (pipe(ends) != 0) return -1;
      posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
      posix_spawn_file_actions_addclose(&actions, ends[1]);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (script_pipe) {
      close(ends[0]);
      *script_pipe = ends[1];
    }
    return rc == 0 ? pid : -1;
  }
  static int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Every file of the folder with its content.
  std::map<std::string, std::string> folder() const {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      out[entry.path().filename().string()] = content.str();
    }
    return out;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
};

TEST_F(DataFolderLockTest, ASecondCopyOnTheSameFolderSaysSoAndTouchesNothing) {
  service.answer("GetList", R"({"data":[]})");
  const std::filesystem::path errors =
      std::filesystem::temp_directory_path() / ("codeswap-lock-" + std::to_string(getpid()));
  const std::string started = (data_dir / "started.json").string();
  int script = -1;
  const pid_t first = start_program({"--script", "-"}, &script, errors.string() + "-1");
  ASSERT_GT(first, 0);
  const std::string lines = "settle\ndump " + started + "\n";
  ASSERT_EQ(write(script, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  for (int i = 0; i < 1200 && !std::filesystem::exists(started); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(started));
  const auto before = folder();

  // Whatever it is asked to do, the second copy stops at once.
  for (const std::vector<std::string>& asked :
       {std::vector<std::string>{"--frames", "40"},
        std::vector<std::string>{"--frames", "5", "--screenshot", (data_dir / "s.png").string()}}) {
    const pid_t second = start_program(asked, nullptr, errors.string() + "-2");
    ASSERT_GT(second, 0);
    EXPECT_EQ(wait_for(second), 1);
    EXPECT_EQ(
        read(errors.string() + "-2"),
        "codeswap: codeswap is already running with the data folder " + data_dir.string() + "\n");
    EXPECT_EQ(folder(), before) << "the second copy touched the folder";
  }

  // Once the first has ended, the folder is free again.
  close(script);
  EXPECT_EQ(wait_for(first), 0);
  const pid_t later = start_program({"--frames", "5"}, nullptr, errors.string() + "-2");
  EXPECT_EQ(wait_for(later), 0) << read(errors.string() + "-2");
  std::filesystem::remove(errors.string() + "-1");
  std::filesystem::remove(errors.string() + "-2");
}

}  // namespace
}  // namespace codeswap
