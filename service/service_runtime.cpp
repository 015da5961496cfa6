/*
 * Builds the running service from its configuration. The constructor opens the store, creates the
 * objects that work on it, loads a catalogue file if one is set, chooses the mailer and prepares
 * the HTTP server, but binds no socket. Requests then reach route_request on the server's threads,
 * through one shared context. The calls go in order: construct, bind, optionally bind_metrics,
 * then run, which blocks until the main server ends.
 */
#include "service/service_runtime.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "service/descriptor_limit.h"
#include "service/http_routes.h"
#include "service/mail/mail_queue.h"
#include "service/mail/metered_mailer.h"
#include "service/mail/outbox_mailer.h"
#include "service/mail/smtp_mailer.h"
#include "service/secret_token.h"
#include "service/store/catalogue_loading.h"
#include "service/store/postgres/postgres_change_listener.h"
#include "service/store/postgres/postgres_store.h"
#include "service/store/sqlite/sqlite_change_watch.h"
#include "service/store/sqlite/sqlite_store.h"
#include "service/store/store_error.h"

namespace codeswap {

namespace {

// Threads for the requests that may wait on the mail server.
constexpr int kMailWorkers = 4;
// Connections the operator's listener holds at most; within the descriptors kept in reserve.
constexpr int kMetricsConnections = 8;

// Threads for the requests that wait on a mail server or the store's writer: the writes of as
// many connections as there are event loops can wait together and be committed together.
int wait_workers(const ServiceConfig& config) { return kMailWorkers + config.threads; }

// An empty SMTP URL selects the outbox mailer. Otherwise the SMTP mailer is owned by a queue that
// has its own waiting time, separate from the SMTP timeout. Both come back as a Mailer, so the
// constructor can wrap either in the metered one.
std::unique_ptr<Mailer> make_mailer(const ServiceConfig& config, ServiceLog& log) {
  if (config.smtp_url.empty()) return std::make_unique<OutboxMailer>(config.mail_outbox, log);
  SmtpSettings smtp{config.smtp_url, config.smtp_from, config.smtp_user, config.smtp_password,
                    std::chrono::milliseconds(config.smtp_timeout_milliseconds)};
  return std::make_unique<MailQueue>(std::make_unique<SmtpMailer>(std::move(smtp), log),
                                     std::chrono::milliseconds(config.smtp_wait_milliseconds));
}

// A folder that already exists is left with the permissions it has. An empty path is normal: a
// database path without a folder, such as "codes.db", has an empty parent path and needs nothing
// created.
void make_private_folder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  if (folder.empty() || fs::exists(folder)) return;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
  // Replacing the mode drops whatever access the umask left to group and others.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
}

}  // namespace

ServiceRuntime::ServiceRuntime(ServiceConfig config, const Clock& clock, std::ostream* log)
    : config_(std::move(config)), log_(log) {
  // The parameter has been moved from, so everything below must read config_, and only after its
  // paths are resolved here.
  resolve_service_paths(config_);
  // Checked before the store is touched, so a failure here leaves no new folder or database
  // behind.
  if (!init_secret_source()) throw std::runtime_error("libsodium cannot be initialised");
  const bool on_sqlite = config_.database_url.empty();
  // SQLite creates a missing database file but not its folder.
  if (on_sqlite) make_private_folder(std::filesystem::path(config_.db_path).parent_path());
  const std::string store = on_sqlite ? config_.db_path : config_.database_url;
  try {
    // The PostgreSQL pool grows with the threads: with 4 event loops there are 4 + 4 = 8 wait
    // workers, so it gets 4 + 8 + 1 = 13 connections.
    if (on_sqlite) {
      pool_ = open_sqlite_store(config_.db_path);
    } else {
      // One connection per event loop and worker at most, and one to spare.
      pool_ = open_postgres_store(config_.database_url, static_cast<std::size_t>(config_.threads) +
                                                            wait_workers(config_) + 1);
    }
    catalogue_ = std::make_unique<CatalogueStore>(*pool_);
    accounts_ = std::make_unique<AccountStore>(*pool_);
    codes_ = std::make_unique<CodeStore>(*pool_, *catalogue_);
    // Captures `this` and uses both stores, so it may only be handed out once they exist. Members
    // are destroyed in reverse order, which ends the change feed before the stores.
    const auto changed_elsewhere = [this] {
      codes_->changed_elsewhere();
      catalogue_->counts_changed();
    };
    if (on_sqlite) {
      changes_ = std::make_unique<SqliteChangeWatch>(config_.db_path, changed_elsewhere);
    } else {
      changes_ = std::make_unique<PostgresChangeListener>(config_.database_url, changed_elsewhere);
    }
    // A plain pointer; changes_ keeps the ownership. It is set before the catalogue is loaded, so
    // the pool already has its feed when that load writes.
    pool_->changes = changes_.get();
    if (!config_.catalogue_file.empty()) {
      // Reading reports problems in file.error instead of an exception. Turning that into a throw
      // stops the start before any entry of a bad file reaches the store.
      const CatalogueFile file = CatalogueFile::read(config_.catalogue_file);
      if (!file.error.empty()) throw std::runtime_error(file.error);
      const auto demo = load_catalogue(*catalogue_, *codes_, file, clock.now_seconds()).demo;
      log_.line("catalogue: " + std::to_string(file.entries.size()) + " entries from " +
                config_.catalogue_file + ", " + std::to_string(file.demo_codes.size()) +
                " demo codes (" + std::to_string(demo.placed) + " new, " +
                std::to_string(demo.replaced) + " replaced, " +
                std::to_string(demo.skipped.size()) + " skipped)");
      for (const auto& code : demo.skipped) {
        log_.line("catalogue: demo code " + code.code + " of game " + std::to_string(code.game_id) +
                  " skipped: another player already posted it");
      }
    }
  } catch (const StoreError& error) {
    throw std::runtime_error("store " + store + ": " + error.what());
  }
  if (config_.smtp_url.empty()) make_private_folder(config_.mail_outbox);
  mailer_ = std::make_unique<MeteredMailer>(make_mailer(config_, log_), metrics_);
  // Several instances share one PostgreSQL store: their limits count there, together.
  limits_ = std::make_unique<RequestLimits>(clock, config_,
                                            config_.database_url.empty() ? nullptr : pool_.get());
  context_ = std::make_unique<ServiceContext>(config_, clock, log_, *catalogue_, *accounts_,
                                              *codes_, *mailer_, *limits_, metrics_);
  play_ = std::make_unique<PlayFiles>(config_.play_dir.empty() ? installed_play_dir()
                                                               : config_.play_dir);
  // The context takes no play files in its constructor, so they are attached here, before the
  // server that uses the context is created.
  context_->play = play_.get();

  HttpServerSettings http;
  http.loop_threads = config_.threads;
  http.worker_threads = wait_workers(config_);
  http.max_body_bytes = config_.max_body_bytes;
  http.request_timeout = std::chrono::seconds(config_.request_timeout_seconds);
  http.idle_timeout = std::chrono::seconds(config_.idle_timeout_seconds);
  http.max_connections_per_client = config_.max_connections_per_client;
  descriptor_limit_ = codeswap::descriptor_limit();
  // Kept in a member so that max_connections() reports the cap in force, which may differ from the
  // configured number.
  max_connections_ = connection_cap(descriptor_limit_, config_.threads, wait_workers(config_),
                                    config_.max_connections);
  http.max_connections = max_connections_;
  http.trusted_proxies = {config_.trusted_proxies.begin(), config_.trusted_proxies.end()};
  // Goes through the pool to the database and back, so it is true only when a connection can be
  // had and a row arrives.
  auto healthy = [this] {
    auto connection = pool_->acquire();
    auto query = connection->query("SELECT 1");
    return query.next();
  };
  HttpServer::Logger access_log;
  if (config_.access_log) {
    access_log = [this](const HttpLogEntry& entry) {
      log_.line(entry.client + " " + entry.method + " " + entry.path + " " +
                std::to_string(entry.status) + " " + std::to_string(entry.body_bytes));
    };
  }
  server_ = std::make_unique<HttpServer>(
      std::move(http),
      [this, healthy](const HttpRequest& request) {
        return route_request(*context_, request, healthy);
      },
      &request_may_wait, std::move(access_log));
}

// A constructor that throws never gets here, so server_ is set whenever stop() runs.
ServiceRuntime::~ServiceRuntime() { stop(); }

int ServiceRuntime::bind(const std::string& host, int port) {
  return server_->bind_and_listen(host, port);
}

// Must be called before run(), which starts the metrics thread only if this server exists. The
// limit per client equals the total, so a single scraper may use all 8 connections.
int ServiceRuntime::bind_metrics(const std::string& host, int port) {
  // One loop is plenty for a scraper or two; few connections, so it costs few descriptors.
  HttpServerSettings http;
  http.loop_threads = 1;
  http.worker_threads = 1;
  http.request_timeout = std::chrono::seconds(config_.request_timeout_seconds);
  http.idle_timeout = std::chrono::seconds(config_.idle_timeout_seconds);
  http.max_connections_per_client = kMetricsConnections;
  http.max_connections = kMetricsConnections;
  metrics_server_ = std::make_unique<HttpServer>(
      std::move(http),
      [this](const HttpRequest& request) { return route_metrics_request(*context_, request); });
  return metrics_server_->bind_and_listen(host, port);
}

// Both servers block while they run, so the metrics server gets a thread of its own and the main
// one uses the caller's. The result is the main server's alone.
bool ServiceRuntime::run() {
  std::thread metrics;
  if (metrics_server_) metrics = std::thread([this] { metrics_server_->run(); });
  const bool served = server_->run();
  // Done however the main server ended, even if it never ran: destroying a thread that has not
  // been joined would terminate the process.
  if (metrics_server_) {
    metrics_server_->stop();
    metrics.join();
  }
  return served;
}

void ServiceRuntime::stop() {
  server_->stop();
  if (metrics_server_) metrics_server_->stop();
}

}  // namespace codeswap
