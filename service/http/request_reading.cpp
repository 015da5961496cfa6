#include "service/http/request_reading.h"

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
  // A Transfer-Encoding other than a final "chunked" leaves the body's end unknown.
  if (request.find(http::field::transfer_encoding) != request.end() && !request.chunked()) {
    return Refusal{400, "bad transfer encoding"};
  }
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
