#pragma once
// Programs the tests start and end themselves: the service as a process of its own, a load
// balancer in front of it. Each is killed with its test, and never outlives the test program.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace codeswap {

class ChildProcess {
 public:
  // Starts `argv` (argv[0] a path) with standard output and error appended to `log_file`.
  // `files`, when set, is the descriptor limit it starts with (soft and hard), as `ulimit -n`
  // in a shell or systemd's LimitNOFILE would leave it.
  ChildProcess(const std::vector<std::string>& argv, const std::string& log_file,
               std::optional<rlimit> files = std::nullopt);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // False once it has ended.
  bool running();

 private:
  pid_t pid_ = -1;
};

// A loopback port nothing listens on right now.
int free_loopback_port();

// True once something accepts connections on the loopback port; false if `child` ends first or
// it never does (a safety net, tried every 20 ms for at most `within`).
bool wait_until_listening(int port, ChildProcess& child,
                          std::chrono::milliseconds within = std::chrono::seconds(20));

// Raises this process's soft descriptor limit to its hard one, for tests that hold many
// connections.
void raise_own_descriptor_limit();

}  // namespace codeswap
