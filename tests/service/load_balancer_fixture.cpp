/*
 * Runs a real HAProxy or nginx as a child process in front of one backend on loopback, for tests
 * that need a proxy between client and service. The constructor writes a config into the given
 * folder, starts the program and waits until its port listens. What the program logs goes to a
 * file in that folder, which can be read back as text.
 */
#include "tests/service/load_balancer_fixture.h"

#include <fstream>
#include <sstream>
#include <string>

namespace codeswap {

namespace {

std::string haproxy_config(int port, int backend_port) {
  std::ostringstream config;
  config << "global\n"
            "  maxconn 256\n"
            "defaults\n"
            "  mode http\n"
            "  timeout connect 5s\n"
            "  timeout client 10s\n"
            "  timeout server 10s\n"
            "frontend players\n"
            "  bind 127.0.0.1:"
         << port
         << "\n"
            "  option forwardfor\n"
            "  default_backend codeswap\n"
            "backend codeswap\n"
            "  server one 127.0.0.1:"
         << backend_port << "\n";
  return config.str();
}

// Everything nginx writes stays in the folder. One process, so that killing it leaves no
// worker behind.
std::string nginx_config(const std::filesystem::path& folder, int port, int backend_port) {
  // The paths are written into the config as they are, unquoted, so the folder's name must hold no
  // spaces or semicolons.
  const std::string dir = folder.string();
  std::ostringstream config;
  config << "daemon off;\n"
            "master_process off;\n"
            "pid "
         << dir << "/nginx.pid;\n"
         << "error_log " << dir << "/nginx.log;\n"
         << "events { worker_connections 64; }\n"
            "http {\n"
            "  access_log off;\n";
  // nginx creates these folders when it starts, by default under its installed prefix, where a
  // test user may not be able to write.
  for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
    config << "  " << temp << "_temp_path " << dir << "/" << temp << ";\n";
  }
  config << "  server {\n"
            "    listen 127.0.0.1:"
         << port
         << ";\n"
            "    location / {\n"
            "      proxy_pass http://127.0.0.1:"
         << backend_port
         << ";\n"
            "      proxy_http_version 1.1;\n"
            "      proxy_set_header Connection \"\";\n"
            "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
            "    }\n"
            "  }\n"
            "}\n";
  return config.str();
}

}  // namespace

// The port is chosen first, since the config, the command and the wait all depend on it.
LoadBalancer::LoadBalancer(Kind kind, const std::filesystem::path& folder, int backend_port)
    : port_(free_loopback_port()) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  std::vector<std::string> command;
  if (kind == Kind::Haproxy) {
    const auto config = folder / "haproxy.cfg";
    // The unnamed stream is closed at the end of this statement, so the config is whole on disk
    // before the child reads it.
    std::ofstream(config) << haproxy_config(port_, backend_port);
    log_ = folder / "haproxy.log";
    // -db keeps HAProxy in the foreground, so the process started is the one that serves.
    command = {"/usr/sbin/haproxy", "-db", "-f", config.string()};
  } else {
    const auto config = folder / "nginx.conf";
    std::ofstream(config) << nginx_config(folder, port_, backend_port);
    // The same path is given to error_log, to -e, which covers messages from before the config is
    // read, and to the child process.
    log_ = folder / "nginx.log";
    command = {"/usr/sbin/nginx", "-c", config.string(), "-p",
               folder.string(),   "-e", log_.string()};
  }
  process_ = std::make_unique<ChildProcess>(command, log_.string());
  up_ = wait_until_listening(port_, *process_);
}

// Reads the file afresh on each call; one that cannot be opened gives an empty string.
std::string LoadBalancer::log() const {
  std::ifstream file(log_);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace codeswap
