#pragma once
// The content codings a kept reply is sent in: which one a request's Accept-Encoding prefers,
// and the compressed forms themselves (gzip through zlib, brotli through libbrotli).

#include <string>
#include <string_view>

namespace codeswap {

enum class ContentCoding { Identity, Gzip, Brotli };

// The coding to send for this Accept-Encoding field: the acceptable one with the highest
// weight, brotli on a tie, identity when neither is acceptable or the field is absent.
ContentCoding preferred_coding(std::string_view accept_encoding);
// Whether the field allows `coding` at all (a weight above 0, by name or through "*"), for a
// reply that has only some of the forms.
bool accepts_coding(std::string_view accept_encoding, ContentCoding coding);

// The name in Content-Encoding ("gzip", "br"); "" for identity.
std::string_view coding_name(ContentCoding coding);

std::string gzip_compressed(std::string_view bytes);
std::string brotli_compressed(std::string_view bytes);

}  // namespace codeswap
