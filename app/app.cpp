/*
 * Keeps the single pointer behind app(); reading it while null prints a message and aborts the
 * process.
 */
#include "app/app.h"

#include <cstdio>
#include <cstdlib>

namespace codeswap {
namespace {
App* current = nullptr;
}

App& app() {
  if (!current) {
    std::fprintf(stderr, "codeswap: the app was used before it was built\n");
    std::abort();
  }
  return *current;
}

void set_app(App* a) { current = a; }

}  // namespace codeswap
