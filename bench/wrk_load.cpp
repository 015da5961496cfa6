#include "bench/wrk_load.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace codeswap {

namespace {

double milliseconds_of(const std::string& text) {
  const double value = std::atof(text.c_str());
  if (text.ends_with("us")) return value / 1e3;
  if (text.ends_with("ms")) return value;
  if (text.ends_with("s")) return value * 1e3;
  return value;
}

}  // namespace

WrkLoad::WrkLoad(int port, const std::vector<std::string>& bodies, int connections, int seconds,
                 const std::filesystem::path& script) {
  {
    std::ofstream lua(script);
    lua << "wrk.method = \"POST\"\n"
        << "wrk.headers[\"Content-Type\"] = \"application/x-www-form-urlencoded\"\n"
        << "local bodies = {\n";
    for (const auto& body : bodies) lua << "[[" << body << "]],\n";
    lua << "}\n"
        << kWrkCounters
        << "request = function()\n"
        << "  n = n + 1\n"
        << "  local body = (string.gsub(bodies[(n % #bodies) + 1], \"{n}\", tid .. \"x\" .. n))\n"
        << "  return wrk.format(nil, nil, nil, body)\n"
        << "end\n";
  }
  start(port, connections, seconds, script);
}

WrkLoad::WrkLoad(int port, const WrkScript& lua, int connections, int seconds,
                 const std::filesystem::path& script) {
  std::ofstream(script) << "wrk.method = \"POST\"\n"
                        << "wrk.headers[\"Content-Type\"] = "
                           "\"application/x-www-form-urlencoded\"\n"
                        << lua.lua;
  start(port, connections, seconds, script);
}

void WrkLoad::start(int port, int connections, int seconds, const std::filesystem::path& script) {
  const int threads = std::min(connections, 2);
  const std::string command = "wrk --latency -t" + std::to_string(threads) + " -c" +
                              std::to_string(connections) + " -d" + std::to_string(seconds) +
                              "s -s " + script.string() +
                              " http://127.0.0.1:" + std::to_string(port) + "/work.php 2>&1";
  run_ = popen(command.c_str(), "r");
}

WrkLoad::~WrkLoad() {
  if (run_) finish();
}

WrkResult WrkLoad::finish() {
  WrkResult result;
  if (!run_) return result;
  std::string output;
  char buffer[4096];
  while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, run_)) {
    output.append(buffer, read);
  }
  if (pclose(run_) != 0) ++result.failures;
  run_ = nullptr;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "Requests/sec:") {
      words >> result.requests_per_second;
    } else if (first == "99%") {
      std::string latency;
      words >> latency;
      result.p99_ms = milliseconds_of(latency);
    } else if (first == "Non-2xx" || first == "Socket") {
      for (std::string word; words >> word;) result.failures += std::atol(word.c_str());
    }
  }
  return result;
}

}  // namespace codeswap
