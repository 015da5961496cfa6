#pragma once
// codeswap-service inside the bench's own process, on a loopback port, serving `catalogue_json`
// from a temporary folder that goes with it; the app benches point an app at it.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "service/clock.h"
#include "service/service_runtime.h"

namespace codeswap {

class InProcessService {
 public:
  explicit InProcessService(const std::string& catalogue_json) {
    std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-bench-XXXXXX");
    folder = mkdtemp(pattern.data());
    std::ofstream(folder / "catalogue.json") << catalogue_json;
    ServiceConfig config;
    config.data_dir = (folder / "service").string();
    config.catalogue_file = (folder / "catalogue.json").string();
    config.access_log = false;
    service_ = std::make_unique<ServiceRuntime>(config, clock_, nullptr);
    port = service_->bind("127.0.0.1", 0);
    server_ = std::thread([this] { service_->run(); });
    while (!service_->running()) std::this_thread::yield();
  }
  ~InProcessService() {
    service_->stop();
    server_.join();
    service_.reset();
    std::filesystem::remove_all(folder);
  }
  InProcessService(const InProcessService&) = delete;
  InProcessService& operator=(const InProcessService&) = delete;

  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port) + "/work.php"; }

  std::filesystem::path folder;  // the app's data may go below it too
  int port = 0;

 private:
  ManualClock clock_;
  std::unique_ptr<ServiceRuntime> service_;
  std::thread server_;
};

}  // namespace codeswap
