#pragma once
// `codeswap --gallery`: the toolkit's gallery runs in place of the app, with the app's flags
// for assets, fonts, frame rate, window scale and headless runs.

namespace CLI {
class App;
}

namespace codeswap {

struct AppSettings;

// Adds --gallery to the app's flags.
void add_gallery_flag(CLI::App& cli, AppSettings& settings);
// Runs the gallery with the settings that apply to it; returns the exit code.
int run_gallery_instead(const AppSettings& settings);

}  // namespace codeswap
