#pragma once
// The whole service in one object: store, catalogue, mail, limits and the HTTP servers. main()
// runs one; tests and benchmarks run one in-process on an ephemeral loopback port.

#include <memory>
#include <ostream>
#include <string>

#include "service/http/http_server.h"
#include "service/service_config.h"
#include "service/service_context.h"
#include "service/store/change_feed.h"

namespace codeswap {

class ServiceRuntime {
 public:
  // Opens (or creates) the store, loads the catalogue file when one is set, and picks the
  // mailer. Throws std::runtime_error with a message for the operator when any of that fails.
  // `log` receives the access log and service events; nullptr keeps quiet.
  ServiceRuntime(ServiceConfig config, const Clock& clock, std::ostream* log);
  ~ServiceRuntime();

  // Binds the listening socket; port 0 picks a free one. Returns the port, or -1.
  int bind(const std::string& host, int port);
  // Binds the operator's listener, which serves GET /metrics alone; the same port rules.
  int bind_metrics(const std::string& host, int port);
  // Serves until stop(). False when the server could not run.
  bool run();
  // Thread-safe; run() returns soon after.
  void stop();
  bool running() const { return server_->is_running(); }

  const ServiceConfig& config() const { return config_; }
  // Connections held at most, and the descriptor limit that bounds them.
  int max_connections() const { return max_connections_; }
  long descriptor_limit() const { return descriptor_limit_; }
  // The SQLite file or the PostgreSQL URL (which never holds a password).
  const std::string& store_location() const { return pool_->location; }

 private:
  ServiceConfig config_;
  ServiceLog log_;
  ServiceMetrics metrics_;
  std::unique_ptr<ConnectionPool> pool_;
  std::unique_ptr<CatalogueStore> catalogue_;
  std::unique_ptr<AccountStore> accounts_;
  std::unique_ptr<CodeStore> codes_;
  std::unique_ptr<ChangeFeed> changes_;  // after the stores it tells of changes
  std::unique_ptr<Mailer> mailer_;       // after the stores: a late mail failure writes to them
  std::unique_ptr<RequestLimits> limits_;
  std::unique_ptr<PlayFiles> play_;
  std::unique_ptr<ServiceContext> context_;
  std::unique_ptr<HttpServer> server_;
  std::unique_ptr<HttpServer> metrics_server_;
  long descriptor_limit_ = 0;
  int max_connections_ = 0;
};

}  // namespace codeswap
