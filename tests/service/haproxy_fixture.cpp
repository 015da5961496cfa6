/*
 * Writes a configuration for HAProxy, starts it as a child process and waits until its port
 * accepts connections. All of this happens in the constructor, so the object is ready, or known to
 * have failed, once built.
 */
#include "tests/service/haproxy_fixture.h"

#include <fstream>

namespace codeswap {

Haproxy::Haproxy(const std::filesystem::path& folder, int backend_port)
    : port_(free_loopback_port()) {
  std::filesystem::create_directories(folder);
  const auto config = folder / "haproxy.cfg";
  std::ofstream(config) << "global\n"
                           "  maxconn 256\n"
                           "defaults\n"
                           "  mode http\n"
                           "  timeout connect 5s\n"
                           "  timeout client 10s\n"
                           "  timeout server 10s\n"
                           "frontend players\n"
                           "  bind 127.0.0.1:"
                        << port_
                        << "\n"
                           "  option forwardfor\n"
                           "  default_backend codeswap\n"
                           "backend codeswap\n"
                           "  server one 127.0.0.1:"
                        << backend_port << "\n";
  // With -db HAProxy stays in the foreground, so the child started here is the process that
  // serves.
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/sbin/haproxy", "-db", "-f", config.string()},
      (folder / "haproxy.log").string());
  // A failed start does not throw: up() then returns false, and the caller has to check it.
  up_ = wait_until_listening(port_, *process_);
}

}  // namespace codeswap
