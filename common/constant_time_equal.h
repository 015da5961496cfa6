#pragma once
// Comparison of secrets (digests, passes) whose duration does not depend on where the texts
// differ, so a client cannot guess a digest byte by byte from reply times.

#include <string_view>

namespace codeswap {

// True when both texts are equal. Only the length may show in the timing.
bool constant_time_equal(std::string_view a, std::string_view b);

}  // namespace codeswap
