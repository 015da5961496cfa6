#pragma once
// Debian's HAProxy in front of a service on loopback, with a configuration of the test's own:
// HTTP mode and `option forwardfor`, as the deployment notes recommend.

#include <filesystem>
#include <memory>

#include "tests/service/child_process_fixture.h"

namespace codeswap {

class Haproxy {
 public:
  // Listens on a free loopback port and sends every request to 127.0.0.1:`backend_port`; its
  // configuration and log live in `folder`.
  Haproxy(const std::filesystem::path& folder, int backend_port);

  bool up() const { return up_; }
  int port() const { return port_; }

 private:
  int port_ = -1;
  std::unique_ptr<ChildProcess> process_;
  bool up_ = false;
};

}  // namespace codeswap
