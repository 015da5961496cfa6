#pragma once
// The app's settings: command-line flags, with CODESWAP_* environment variables as fallbacks
// and compiled-in defaults. There is no configuration file.

#include <string>

#include "common/digest_salts.h"

namespace codeswap {

struct AppSettings {
  std::string endpoint = "http://127.0.0.1:8080/work.php";
  DigestSalts salts;
  // Key of the protected settings file; a setting so that a build can carry its own.
  std::string settings_key = "codeswap-settings-file-key-v1";
  std::string data_dir;  // default: $XDG_DATA_HOME/codeswap or ~/.local/share/codeswap
  std::string asset_dir;
  std::string font_dir;
  int frame_rate = 30;
  double scale = 0;  // window scale; 0 fits the desktop
  int http_timeout_seconds = 60;

  bool headless = false;
  int frames = 0;           // headless: frames to run when there is no script
  std::string screenshot;   // headless: PNG of the last frame
  std::string script;       // headless: a script file, or "-" for standard input
  bool gallery = false;     // the toolkit's gallery instead of the app
};

// Parses the flags. Returns an exit code when the program should stop at once (help, an error),
// else -1.
int parse_settings(int argc, char** argv, AppSettings& settings);

std::string default_data_dir();

}  // namespace codeswap
