// codeswap-service: serves the app's five actions and the validation links until SIGINT or
// SIGTERM, or runs one operator's command on the store.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <ctime>
#include <iostream>
#include <thread>

#include "service/clock.h"
#include "service/descriptor_limit.h"
#include "service/http/listen_address.h"
#include "service/operator/operator_commands.h"
#include "service/service_options.h"
#include "service/service_runtime.h"
#include "service/store/store_copy.h"

int main(int argc, char** argv) {
  auto options = codeswap::parse_service_options(argc, argv);
  if (!options.run) return options.exit_code;
  if (options.command.run) {
    codeswap::SystemClock clock;
    return codeswap::run_operator_command(options.config, options.command, clock, std::cout,
                                          std::cerr);
  }
  if (!options.copy_store_to.empty()) {
    codeswap::resolve_service_paths(options.config);
    const auto copy = codeswap::copy_sqlite_store(options.config.db_path, options.copy_store_to);
    if (!copy.error.empty()) {
      std::cerr << "codeswap-service: copy not made: " << copy.error << "\n";
      return 1;
    }
    std::cerr << "codeswap-service: copied " << copy.rows << " rows from " << options.config.db_path
              << " to " << options.copy_store_to << std::endl;
    return 0;
  }

  // Signals are taken by one thread with sigwait, so stopping never runs inside a handler;
  // every thread started from here on inherits the blocked mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // Every connection is a descriptor, and a start at the usual soft limit of 1,024 would run
  // out of them long before any connection cap.
  codeswap::raise_descriptor_limit();
  const auto address = codeswap::parse_listen_address(options.config.listen);
  codeswap::SystemClock clock;
  try {
    codeswap::ServiceRuntime service(options.config, clock, &std::cerr);
    if (service.bind(address->host, address->port) < 0) {
      std::cerr << "codeswap-service: cannot listen on " << options.config.listen << "\n";
      return 1;
    }
    const std::string& metrics = options.config.metrics_listen;
    if (!metrics.empty()) {
      const auto at = codeswap::parse_listen_address(metrics);
      if (service.bind_metrics(at->host, at->port) < 0) {
        std::cerr << "codeswap-service: cannot listen on " << metrics << " for metrics\n";
        return 1;
      }
    }
    std::cerr << "codeswap-service: listening on " << options.config.listen
              << (metrics.empty() ? "" : ", metrics on " + metrics) << ", store "
              << service.store_location() << ", mail "
              << (service.config().smtp_url.empty() ? "to " + service.config().mail_outbox
                                                    : "by SMTP")
              << ", at most " << service.max_connections() << " connections of "
              << service.descriptor_limit() << " descriptors" << std::endl;

    std::atomic<bool> finished{false};
    std::thread waiter([&] {
      const timespec tick{0, 200'000'000};
      while (!finished) {
        const int signal_number = sigtimedwait(&stop_signals, nullptr, &tick);
        if (signal_number == SIGINT || signal_number == SIGTERM) {
          std::cerr << "codeswap-service: stopping" << std::endl;
          service.stop();
          return;
        }
      }
    });
    const bool served = service.run();
    finished = true;
    waiter.join();
    return served ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "codeswap-service: " << error.what() << "\n";
    return 1;
  }
}
