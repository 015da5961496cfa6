#include "service/http/request_reading.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/field.hpp>
#include <cstdint>
#include <iterator>

namespace codeswap {

namespace http = boost::beast::http;

std::size_t read_buffer_limit(const HttpServerSettings& settings) {
  return settings.max_head_bytes + settings.max_body_bytes + kFirstRead;
}

void limit_parser(RequestParser& parser, const HttpServerSettings& settings) {
  parser.header_limit(static_cast<std::uint32_t>(settings.max_head_bytes));
  parser.body_limit(settings.max_body_bytes);
}

std::optional<Refusal> check_head(const RequestParser& parser, const HttpServerSettings& settings) {
  const auto& request = parser.get();
  if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) >
      settings.max_header_fields) {
    return Refusal{431, "header fields too large"};
  }
  // Only one field of exactly "chunked" frames a body we and every proxy in front read alike;
  // anything else ("chunked, chunked", "gzip, chunked", two fields) may end the body elsewhere
  // for someone else, and what follows must never be read as a request of its own.
  const auto encodings = request.equal_range(http::field::transfer_encoding);
  const auto count = std::distance(encodings.first, encodings.second);
  if (count > 1 || (count == 1 && !boost::beast::iequals(encodings.first->value(), "chunked"))) {
    return Refusal{400, "bad transfer encoding"};
  }
  if (count == 1 && !parser.chunked()) return Refusal{400, "bad transfer encoding"};
  return std::nullopt;
}

std::optional<Refusal> refusal_after(boost::beast::error_code error) {
  if (error == http::error::header_limit) return Refusal{431, "header fields too large"};
  if (error == http::error::body_limit) return Refusal{413, "body too large"};
  // A client that went away or ran out of time is past listening.
  if (error == http::error::end_of_stream || error == http::error::partial_message) {
    return std::nullopt;
  }
  if (error.category() == http::make_error_code(http::error::bad_method).category()) {
    return Refusal{400, "bad request"};
  }
  return std::nullopt;
}

}  // namespace codeswap
