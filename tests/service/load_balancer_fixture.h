#pragma once
// A load balancer in front of a service on loopback, with a configuration of the test's own, as
// the deployment notes set one up: Debian's HAProxy (HTTP mode, `option forwardfor`, which adds
// a field of its own after the client's) or nginx (`$proxy_add_x_forwarded_for`, which merges
// the client's fields and its own address into one).

#include <filesystem>
#include <memory>

#include "tests/service/child_process_fixture.h"

namespace codeswap {

class LoadBalancer {
 public:
  enum class Kind { Haproxy, Nginx };

  // Listens on a free loopback port and sends every request to 127.0.0.1:`backend_port`; its
  // configuration, log and temporary files live in `folder`.
  LoadBalancer(Kind kind, const std::filesystem::path& folder, int backend_port);

  bool up() const { return up_; }
  int port() const { return port_; }
  // What it logged, for a failure's message.
  std::string log() const;

 private:
  std::filesystem::path log_;
  int port_ = -1;
  std::unique_ptr<ChildProcess> process_;
  bool up_ = false;
};

}  // namespace codeswap
