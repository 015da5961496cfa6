#pragma once
// SIGTERM and SIGINT ask the app to stop, headless or in a window: the loops end between frames
// (a blocked read of the script ends too), so the run winds down the usual way and every file
// it writes is whole. SDL's own handlers, which only queue a quit event that a headless run never
// reads, are left out.

namespace codeswap {

void install_stop_signals();
bool stop_requested();
// The signal that asked, or 0.
int stop_signal();

}  // namespace codeswap
