#pragma once
// How the server reads a request off a connection: the parser's limits, the checks of a head
// once read, and what a request that cannot be served is answered. The connection applies them
// as bytes arrive; the fuzz target applies the same ones to bytes from memory.

#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <optional>
#include <string_view>

#include "service/http/http_server.h"

namespace codeswap {

using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// A request the server will not serve: the status it answers and why.
struct Refusal {
  int status = 400;
  std::string_view reason;
  bool operator==(const Refusal&) const = default;
};

// The first read of a request; the read buffer holds a whole head and body besides.
inline constexpr std::size_t kFirstRead = 4096;
std::size_t read_buffer_limit(const HttpServerSettings& settings);

// Sets the server's limits on a fresh parser: the head's bytes and the body's.
void limit_parser(RequestParser& parser, const HttpServerSettings& settings);

// A head read whole that cannot be served: too many fields (431) or any Transfer-Encoding but
// one field of exactly "chunked" (400).
std::optional<Refusal> check_head(const RequestParser& parser, const HttpServerSettings& settings);

// What a request that could not be read is answered; nullopt when the client is past listening
// (it went away, or ran out of time) and the connection just closes.
std::optional<Refusal> refusal_after(boost::beast::error_code error);

}  // namespace codeswap
