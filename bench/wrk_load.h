#pragma once
// One wrk run against /work.php on loopback, in the background: each request is the next of
// `bodies` in turn, with "{n}" in a body replaced by a number no other request of the run
// gets (for codes that must differ). Several runs may go at once.

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace codeswap {

struct WrkResult {
  double requests_per_second = 0;
  double p99_ms = 0;
  long failures = 0;  // non-2xx replies and socket errors
};

// The lines a script counts with: each wrk thread's own number in `tid`, and `n`, the requests
// this thread sent, for request() to raise.
inline constexpr const char* kWrkCounters =
    "local threads = 0\n"
    "setup = function(thread) threads = threads + 1; thread:set(\"tid\", threads) end\n"
    "local n = 0\n";

// A script of the caller's, whose request() builds each request.
struct WrkScript {
  explicit WrkScript(std::string text = {}) : lua(std::move(text)) {}
  std::string lua;
};

class WrkLoad {
 public:
  WrkLoad(int port, const std::vector<std::string>& bodies, int connections, int seconds,
          const std::filesystem::path& script);
  WrkLoad(int port, const WrkScript& lua, int connections, int seconds,
          const std::filesystem::path& script);
  ~WrkLoad();
  WrkLoad(const WrkLoad&) = delete;
  WrkLoad& operator=(const WrkLoad&) = delete;
  // Waits for the run to end.
  WrkResult finish();

 private:
  void start(int port, int connections, int seconds, const std::filesystem::path& script);

  FILE* run_ = nullptr;
};

}  // namespace codeswap
