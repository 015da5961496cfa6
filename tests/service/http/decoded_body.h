#pragma once
// The tests' own decoders for the service's compressed replies, so that a reply is checked
// against what a browser would read from it, not against the service's encoder.

#include <string>
#include <string_view>

namespace codeswap {

// The bytes of a gzip member, or "<not gzip>" when it does not decode whole.
std::string gunzipped(std::string_view bytes);
// The bytes of a brotli stream, or "<not brotli>" when it does not decode whole.
std::string unbrotlied(std::string_view bytes);

}  // namespace codeswap
