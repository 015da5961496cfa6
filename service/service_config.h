#pragma once
// Every setting of the service, with its default. Filled from flags and the environment by
// parse_service_options; tests build one directly.

#include <cstddef>
#include <string>
#include <vector>

#include "common/digest_salts.h"

namespace codeswap {

struct ServiceConfig {
  std::string listen = "127.0.0.1:8080";
  std::string data_dir;        // holds the store and the outbox unless they are set apart
  std::string db_path;         // empty: data_dir/codeswap.db
  std::string database_url;    // set: PostgreSQL at this URL instead of the SQLite file
  std::string catalogue_file;  // empty: serve the catalogue already stored
  std::string public_url;      // base of validation links; empty: http://<listen>
  std::string mail_outbox;     // empty: data_dir/outbox
  std::string smtp_url;        // set: mail goes out through SMTP instead of the outbox
  std::string smtp_from = "noreply@codeswap.localhost";
  std::string smtp_user;
  std::string smtp_password;  // from the environment only, so it never shows in a process list
  std::string play_dir;       // the app's browser build served at /play/; empty: the installed one
  std::string notice;         // shown by the app at every catalogue load when not empty
  DigestSalts salts;

  int mail_interval_minutes = 10;  // at most one validation mail per address in this time
  int pass_window_minutes = 30;    // a pass is handed out only this long after the link opened
  int cooldown_minutes = 600;      // before a posted code may move to the top again
  int max_codes = 200;             // codes listed per game
  int token_life_hours = 48;       // validation links expire after this

  int mail_limit_per_client = 10;    // validation mails per client address per hour
  int mail_limit_per_network = 30;   // the same per client network (IPv4 /24, IPv6 /64)
  int mail_limit_per_address = 8;    // validation mails per mailbox per day, whoever asks
  int post_limit_per_address = 30;   // PostYourKey per e-mail address per hour
  int post_limit_per_client = 120;   // PostYourKey per client address per hour
  int post_limit_per_network = 360;  // the same per client network

  int threads = 16;                          // request worker threads
  int request_timeout_seconds = 10;          // from a request's first byte to its last
  int idle_timeout_seconds = 5;              // a kept connection with no request is closed
  int max_connections_per_client = 64;       // open connections per client address
  int max_connections = 0;                   // open connections in all; 0: as descriptors allow
  std::string metrics_listen;                // host:port serving GET /metrics; empty: none
  std::vector<std::string> trusted_proxies;  // peers whose X-Forwarded-For names the client
  bool access_log = true;
  std::size_t max_body_bytes = 16 * 1024;
  int smtp_wait_milliseconds = 5000;  // CheckEmail waits this long for the SMTP server's answer
  // A mail may take this long in all (connect, each reply, the whole send): less than the wait,
  // so that a server that hangs is answered as a failure and costs no more than the wait.
  int smtp_timeout_milliseconds = 4500;
};

// Fills the empty paths and the public URL from data_dir and listen.
void resolve_service_paths(ServiceConfig& config);

}  // namespace codeswap
