/*
 * Builds the ServiceOptions for one start of the program from defaults, environment and command
 * line. Each flag is bound to a field of the configuration, so parsing writes straight into it; a
 * flag wins over its environment variable, which wins over the default. Values that the parser
 * cannot judge are checked afterwards, and the first problem ends the start with a message and
 * exit code 2. Only a result that passed every check has run set here.
 */
#include "service/service_options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "service/http/listen_address.h"
#include "service/operator/operator_commands.h"
#include "service/store/postgres/database_url.h"
#include "service/text/utf8_text.h"

namespace codeswap {

namespace {

// The protocol fixes the salts' lengths; a wrong one can only be a typing mistake that would
// make every request of the app fail its digest.
std::string check_salts(const DigestSalts& salts) {
  // Refers to the caller's salts without copying them, so the table is good only within this call.
  struct Salt {
    const char* flag;
    const std::string& value;
    std::size_t length;
  };
  const Salt all[] = {
      {"--salt-action-prefix", salts.action_prefix, 8},
      {"--salt-action-suffix", salts.action_suffix, 9},
      {"--salt-read-prefix", salts.read_prefix, 8},
      {"--salt-read-suffix", salts.read_suffix, 9},
      {"--salt-write-prefix", salts.write_prefix, 8},
      {"--salt-write-suffix", salts.write_suffix, 9},
  };
  for (const auto& salt : all) {
    // Measured with utf8_length because size() counts bytes: eight characters with one "é" among
    // them are nine bytes. The message names the flag and the length wanted, not the value given.
    if (utf8_length(salt.value) != salt.length) {
      return std::string(salt.flag) + " must be " + std::to_string(salt.length) + " characters";
    }
  }
  // Empty means that all salts fit; the caller tests for exactly that.
  return {};
}

}  // namespace

// Tries XDG_DATA_HOME, then HOME, then a folder relative to the working directory. An
// XDG_DATA_HOME of /srv/data gives /srv/data/codeswap-service; an empty or relative one is passed
// over as if unset, and so is an empty HOME.
std::string default_service_data_dir() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute())
    return (fs::path(xdg) / "codeswap-service").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "codeswap-service").string();
  return "codeswap-service-data";
}

ServiceOptions parse_service_options(int argc, const char* const* argv) {
  ServiceOptions options;
  // The parser keeps references to these fields, so the configuration has to stay in place until
  // parsing is over.
  ServiceConfig& c = options.config;
  // Set before the flags are added, so that the help shows this folder as the default of
  // --data-dir.
  c.data_dir = default_service_data_dir();

  CLI::App app{
      "codeswap-service: the code-exchange service of the codeswap app; with a command, an "
      "operator's change to its store (safe while the service runs)"};
  app.set_version_flag("--version", "codeswap-service " CODESWAP_VERSION);
  // Applies only to options added after it, so it has to stand before the first add_option. It
  // makes the help show the value each field holds when its flag is added.
  app.option_defaults()->always_capture_default();
  // Registers a string flag; the environment variable counts only when the flag is not on the
  // command line.
  const auto text = [&](const char* flag, std::string& value, const char* env, const char* help) {
    app.add_option(flag, value, help)->envname(env);
  };
  // The same for whole numbers. A negative value fails in the parser itself; zero passes, and
  // where zero makes no sense it is refused after parsing. The body size and the two SMTP times
  // have no flag and keep the defaults of ServiceConfig.
  const auto number = [&](const char* flag, int& value, const char* env, const char* help) {
    app.add_option(flag, value, help)->envname(env)->check(CLI::NonNegativeNumber);
  };
  text("--listen", c.listen, "CODESWAP_SERVICE_LISTEN", "host:port to listen on");
  text("--data-dir", c.data_dir, "CODESWAP_SERVICE_DATA_DIR",
       "folder of the store and the mail outbox");
  // Left empty here when not given; the default in the help text is filled in by
  // resolve_service_paths, which this function does not call. The same goes for --public-url and
  // --mail-outbox.
  text("--db", c.db_path, "CODESWAP_SERVICE_DB", "SQLite store (default: DATA_DIR/codeswap.db)");
  text("--database-url", c.database_url, "CODESWAP_SERVICE_DATABASE_URL",
       "PostgreSQL store, postgresql://USER@HOST/DB (password from PGPASSWORD or ~/.pgpass); "
       "default: the SQLite file");
  text("--catalogue", c.catalogue_file, "CODESWAP_SERVICE_CATALOGUE",
       "JSON catalogue file loaded into the store at start");
  text("--public-url", c.public_url, "CODESWAP_SERVICE_PUBLIC_URL",
       "base URL of validation links (default: http://LISTEN)");
  text("--mail-outbox", c.mail_outbox, "CODESWAP_SERVICE_MAIL_OUTBOX",
       "folder for mail files when no SMTP server is set (default: DATA_DIR/outbox)");
  text("--smtp-url", c.smtp_url, "CODESWAP_SERVICE_SMTP_URL",
       "send mail through this server, e.g. smtp://mail.example.org:587");
  text("--smtp-from", c.smtp_from, "CODESWAP_SERVICE_SMTP_FROM", "sender address of the mail");
  text("--smtp-user", c.smtp_user, "CODESWAP_SERVICE_SMTP_USER",
       "SMTP user; the password is read from CODESWAP_SERVICE_SMTP_PASSWORD");
  text("--play-dir", c.play_dir, "CODESWAP_SERVICE_PLAY_DIR",
       "folder of the app's browser build, served at /play/ (default: the installed one)");
  text("--notice", c.notice, "CODESWAP_SERVICE_NOTICE",
       "message the app shows at every catalogue load");
  // The six salts accept any text at this point; check_salts looks at their lengths once parsing
  // is done.
  text("--salt-action-prefix", c.salts.action_prefix, "CODESWAP_SALT_ACTION_PREFIX",
       "digest salt (8 characters)");
  text("--salt-action-suffix", c.salts.action_suffix, "CODESWAP_SALT_ACTION_SUFFIX",
       "digest salt (9 characters)");
  text("--salt-read-prefix", c.salts.read_prefix, "CODESWAP_SALT_READ_PREFIX",
       "digest salt (8 characters)");
  text("--salt-read-suffix", c.salts.read_suffix, "CODESWAP_SALT_READ_SUFFIX",
       "digest salt (9 characters)");
  text("--salt-write-prefix", c.salts.write_prefix, "CODESWAP_SALT_WRITE_PREFIX",
       "digest salt (8 characters)");
  text("--salt-write-suffix", c.salts.write_suffix, "CODESWAP_SALT_WRITE_SUFFIX",
       "digest salt (9 characters)");
  number("--mail-interval", c.mail_interval_minutes, "CODESWAP_SERVICE_MAIL_INTERVAL",
         "minutes between two validation mails to one address");
  number("--pass-window", c.pass_window_minutes, "CODESWAP_SERVICE_PASS_WINDOW",
         "minutes after a link is opened during which the app may fetch the pass");
  number("--cooldown", c.cooldown_minutes, "CODESWAP_SERVICE_COOLDOWN",
         "minutes before a posted code may move to the top again");
  number("--max-codes", c.max_codes, "CODESWAP_SERVICE_MAX_CODES", "codes listed per game");
  number("--token-life", c.token_life_hours, "CODESWAP_SERVICE_TOKEN_LIFE",
         "hours a validation link stays usable");
  number("--mail-limit-client", c.mail_limit_per_client, "CODESWAP_SERVICE_MAIL_LIMIT_CLIENT",
         "validation mails per client address per hour (0: no limit)");
  number("--mail-limit-network", c.mail_limit_per_network, "CODESWAP_SERVICE_MAIL_LIMIT_NETWORK",
         "validation mails per client network (IPv4 /24, IPv6 /64) per hour (0: no limit)");
  number("--mail-limit-address", c.mail_limit_per_address, "CODESWAP_SERVICE_MAIL_LIMIT_ADDRESS",
         "validation mails per e-mail address per day, from any client (0: no limit)");
  number("--post-limit-address", c.post_limit_per_address, "CODESWAP_SERVICE_POST_LIMIT_ADDRESS",
         "code posts per e-mail address per hour (0: no limit)");
  number("--post-limit-client", c.post_limit_per_client, "CODESWAP_SERVICE_POST_LIMIT_CLIENT",
         "code posts per client address per hour (0: no limit)");
  number("--post-limit-network", c.post_limit_per_network, "CODESWAP_SERVICE_POST_LIMIT_NETWORK",
         "code posts per client network (IPv4 /24, IPv6 /64) per hour (0: no limit)");
  number("--threads", c.threads, "CODESWAP_SERVICE_THREADS", "request worker threads");
  number("--request-timeout", c.request_timeout_seconds, "CODESWAP_SERVICE_REQUEST_TIMEOUT",
         "seconds a client has to send a whole request, head and body");
  number("--idle-timeout", c.idle_timeout_seconds, "CODESWAP_SERVICE_IDLE_TIMEOUT",
         "seconds a kept connection may wait for its next request");
  number("--max-connections-per-client", c.max_connections_per_client,
         "CODESWAP_SERVICE_MAX_CONNECTIONS_PER_CLIENT", "open connections per client address");
  number("--max-connections", c.max_connections, "CODESWAP_SERVICE_MAX_CONNECTIONS",
         "open connections in all; more are closed at once (0: as many as the descriptor limit "
         "leaves room for, which also bounds a higher value)");
  text("--metrics-listen", c.metrics_listen, "CODESWAP_SERVICE_METRICS_LISTEN",
       "host:port of a listener of its own for GET /metrics (default: none)");
  // The flag may be repeated, and a comma separates entries, which lets the single environment
  // variable carry several proxies too.
  app.add_option("--trusted-proxy", c.trusted_proxies,
                 "address of a proxy in front whose X-Forwarded-For names the client "
                 "(repeatable)")
      ->envname("CODESWAP_SERVICE_TRUSTED_PROXY")
      ->delimiter(',');
  // Has no environment variable, so a copy is started only by someone who types the flag. The
  // target is stored beside the configuration, not in it.
  app.add_option("--copy-store-to", options.copy_store_to,
                 "copy the SQLite store (--db) into this empty PostgreSQL database and exit");
  // The flag is the opposite of access_log, so it is parsed into a local and turned round after
  // parsing.
  bool quiet = false;
  app.add_flag("--quiet", quiet, "no access log")->envname("CODESWAP_SERVICE_QUIET");
  // Added to the same app, so a command shares flags such as --db with the service. Without a
  // command on the line, options.command.run stays empty.
  add_operator_commands(app, options.command);

  try {
    // Leaving through the catch skips all checks below, since the fields may then be only partly
    // filled.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version exit 0; anything else is a usage error, as the checks below.
    options.exit_code = app.exit(error) == 0 ? 0 : 2;
    return options;
  }
  c.access_log = !quiet;
  if (const char* password = std::getenv("CODESWAP_SERVICE_SMTP_PASSWORD"))
    c.smtp_password = password;

  // Holds the first problem found: each later check runs only while it is empty. With --threads 0
  // and --max-codes 0 together, only --threads is reported.
  std::string problem = check_salts(c.salts);
  if (problem.empty() && !c.database_url.empty()) problem = database_url_problem(c.database_url);
  // The flag's name is passed along because the URL comes from a different flag than
  // --database-url.
  if (problem.empty() && !options.copy_store_to.empty()) {
    problem = database_url_problem(options.copy_store_to, "--copy-store-to");
  }
  if (problem.empty() && !parse_listen_address(c.listen)) problem = "--listen must be host:port";
  // An empty value means no metrics listener, so it is not checked.
  if (problem.empty() && !c.metrics_listen.empty() && !parse_listen_address(c.metrics_listen)) {
    problem = "--metrics-listen must be host:port";
  }
  // These lower bounds catch the zero that the parser lets through. --max-connections is not among
  // them, as its zero has a meaning of its own, and neither are the rate limits, where zero means
  // no limit.
  if (problem.empty() && c.threads < 1) problem = "--threads must be at least 1";
  if (problem.empty() && c.max_codes < 1) problem = "--max-codes must be at least 1";
  if (problem.empty() && (c.request_timeout_seconds < 1 || c.idle_timeout_seconds < 1)) {
    problem = "--request-timeout and --idle-timeout must be at least 1";
  }
  if (problem.empty() && c.max_connections_per_client < 1) {
    problem = "--max-connections-per-client must be at least 1";
  }
  // A host name is refused here; the message repeats the entry, as the list may hold several.
  for (const auto& proxy : c.trusted_proxies) {
    if (problem.empty() && !is_ip_address(proxy)) {
      problem = "--trusted-proxy must be an IP address: " + proxy;
    }
  }
  if (!problem.empty()) {
    std::cerr << "codeswap-service: " << problem << "\n";
    // The same code as for a usage error in the parser, so a caller sees one status for every bad
    // command line.
    options.exit_code = 2;
    return options;
  }
  // Reached only when parsing and all checks succeeded. It is set for a command or a store copy as
  // well, so the caller still has to look at command and copy_store_to to tell them from serving.
  options.run = true;
  return options;
}

}  // namespace codeswap
