/*
 * Turns the command line and environment into an AppSettings. Each option is bound straight to a
 * field, so a field not mentioned keeps the default it came in with. The data folder is the
 * exception: it is worked out after parsing, once it is known that nobody chose one.
 */
#include "app/app_settings.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "app/gallery_handover.h"

namespace codeswap {

// A variable that is set but empty counts as not set. With only HOME=/home/u the result is
// /home/u/.local/share/codeswap; with neither variable it is a folder relative to the working
// directory.
std::string default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/codeswap";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/codeswap";
  return ".codeswap";
}

// The options hold references to the fields of s, so s is filled while parsing runs, and may be
// partly filled when an exit code is returned.
int parse_settings(int argc, char** argv, AppSettings& s) {
  CLI::App cli{"codeswap: swap friend codes and promotional keys for online games"};
  cli.set_version_flag("--version", "codeswap " CODESWAP_VERSION);
  cli.add_option("--endpoint", s.endpoint, "URL of the code-exchange service (work.php)")
      ->envname("CODESWAP_ENDPOINT")->capture_default_str();
  cli.add_option("--salt-action-prefix", s.salts.action_prefix)->envname("CODESWAP_SALT_ACTION_PREFIX");
  cli.add_option("--salt-action-suffix", s.salts.action_suffix)->envname("CODESWAP_SALT_ACTION_SUFFIX");
  cli.add_option("--salt-read-prefix", s.salts.read_prefix)->envname("CODESWAP_SALT_READ_PREFIX");
  cli.add_option("--salt-read-suffix", s.salts.read_suffix)->envname("CODESWAP_SALT_READ_SUFFIX");
  cli.add_option("--salt-write-prefix", s.salts.write_prefix)->envname("CODESWAP_SALT_WRITE_PREFIX");
  cli.add_option("--salt-write-suffix", s.salts.write_suffix)->envname("CODESWAP_SALT_WRITE_SUFFIX");
  cli.add_option("--settings-key", s.settings_key, "key of the protected settings file")
      ->envname("CODESWAP_SETTINGS_KEY");
  cli.add_option("--data-dir", s.data_dir, "folder of tot.bin, mykeys.ini and loog.ini")
      ->envname("CODESWAP_DATA_DIR");
  cli.add_option("--asset-dir", s.asset_dir, "folder of the asset manifest and art")
      ->envname("CODESWAP_ASSET_DIR");
  cli.add_option("--font-dir", s.font_dir, "folder searched first for the DejaVu fonts")
      ->envname("CODESWAP_FONT_DIR");
  // The lower bound of 1 matters: run_window divides 1000 by this value to get the length of a
  // frame.
  cli.add_option("--frame-rate", s.frame_rate, "frames per second")
      ->envname("CODESWAP_FRAME_RATE")->check(CLI::Range(1, 240))->capture_default_str();
  // Zero is allowed because open_window takes it as no scale given and goes on to the saved or
  // fitted size.
  cli.add_option("--scale", s.scale, "window scale (0 fits the desktop)")
      ->envname("CODESWAP_SCALE")->check(CLI::Range(0.0, 8.0));
  cli.add_option("--http-timeout", s.http_timeout_seconds, "total time-out of a request, seconds")
      ->envname("CODESWAP_HTTP_TIMEOUT")->check(CLI::Range(1, 3600))->capture_default_str();
  cli.add_flag("--headless", s.headless, "run without a display, in virtual time");
  cli.add_option("--frames", s.frames, "headless: number of frames to run")->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", s.screenshot, "headless: write the last frame to this PNG");
  cli.add_option("--script", s.script, "headless: run the commands of FILE (- for standard input)");
  add_gallery_flag(cli, s);
  // CLI11 reports help and version requests by throwing as well, so they arrive here with the real
  // errors. exit() prints the fitting text and returns the code, 0 for help.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  // Tested only now so that the flag and the environment variable both come before the default; an
  // empty value from either also ends up here.
  if (s.data_dir.empty()) s.data_dir = default_data_dir();
  return -1;
}

}  // namespace codeswap
