// The headless program ends cleanly on SIGTERM and SIGINT, whether it is running frames or
// waiting for the next line of its script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"

namespace codeswap {
namespace {

class StopSignalsTest : public AppTest {
 protected:
  // Starts the program on `script` ("-" reads the script from a pipe whose end stays open).
  pid_t start_program(const std::string& script) {
    int pipe_ends[2] = {-1, -1};
    if (script == "-" && pipe(pipe_ends) != 0) return -1;
    const std::vector<std::string> args = {CODESWAP_PROGRAM, "--headless",      "--script",
                                           script,           "--data-dir",      data_dir.string(),
                                           "--endpoint",     service.endpoint()};
    // Built before the fork: the child of a process with threads only dups and execs.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      if (script == "-") {
        dup2(pipe_ends[0], STDIN_FILENO);
        close(pipe_ends[1]);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (script == "-") {
      close(pipe_ends[0]);
      script_pipe = pipe_ends[1];
    }
    return pid;
  }
  // Waits for a condition the program brings about, or for it to end; false when neither came.
  template <class F>
  bool eventually(F&& condition) {
    for (int i = 0; i < 1200; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void TearDown() override {
    if (script_pipe >= 0) close(script_pipe);
    AppTest::TearDown();
  }
  int script_pipe = -1;
};

TEST_F(StopSignalsTest, SigtermAndSigintEndAHeadlessRunCleanly) {
  service.answer("GetList", R"({"data":[]})");
  const std::string started = (data_dir / "started.json").string();
  struct Case {
    int signal;
    bool from_pipe;  // waiting in a read of the next script line, or running a long wait
  } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGTERM, true}, {SIGINT, true}};
  for (const Case& c : cases) {
    std::filesystem::remove(started);
    const std::string lines =
        "settle\nwait 2\ndump " + started + "\n" + (c.from_pipe ? "" : "wait 100000000\n");
    std::string script = "-";
    if (!c.from_pipe) {
      script = (data_dir / "script.txt").string();
      std::ofstream(script) << lines;
    }
    const pid_t pid = start_program(script);
    ASSERT_GT(pid, 0);
    if (c.from_pipe) {
      ASSERT_EQ(write(script_pipe, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    int status = 0;
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(started); })) << c.signal;
    kill(pid, c.signal);
    const bool ended = eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "signal " << c.signal
                       << (c.from_pipe ? " while reading" : " while running");
    EXPECT_TRUE(WIFEXITED(status)) << c.signal;
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    }
    if (script_pipe >= 0) close(script_pipe);
    script_pipe = -1;
    std::ifstream dump(started);
    EXPECT_FALSE(nlohmann::json::parse(dump, nullptr, false).is_discarded());  // whole
    for (const auto& entry : std::filesystem::directory_iterator(data_dir)) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
  }
}

}  // namespace
}  // namespace codeswap
