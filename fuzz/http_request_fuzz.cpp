// Bytes a client sends on one connection, read as the service reads them: Beast's parser with the
// server's limits and checks, request after request while the connection is kept. The first byte
// is how many bytes each read returns (0: all at once). A request served has a valid method and
// target, a head and a body within their caps and the body its Content-Length says; a request
// refused gets 400, 413 or 431 for the reason that status names; and a connection is dropped
// without an answer only when the bytes ran out.
#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/system/system_error.hpp>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "service/http/request_reading.h"

namespace {

namespace http = boost::beast::http;
using codeswap::RequestParser;

std::string_view view(boost::beast::string_view text) { return {text.data(), text.size()}; }

void fail(const std::string& why) {
  std::fprintf(stderr, "http_request: %s\n", why.c_str());
  std::abort();
}

// A connection's bytes from memory, `piece` bytes a read at most; the end is the client closing.
class MemoryStream {
 public:
  MemoryStream(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}

  template <class Buffers>
  std::size_t read_some(const Buffers& buffers, boost::system::error_code& error) {
    if (pos_ == bytes_.size()) {
      error = boost::asio::error::eof;
      return 0;
    }
    error = {};
    const std::size_t n = boost::asio::buffer_copy(
        buffers, boost::asio::buffer(bytes_.data() + pos_, std::min(piece_, bytes_.size() - pos_)));
    pos_ += n;
    return n;
  }

  template <class Buffers>
  std::size_t read_some(const Buffers& buffers) {
    boost::system::error_code error;
    const std::size_t n = read_some(buffers, error);
    if (error) throw boost::system::system_error(error);
    return n;
  }

  bool exhausted() const { return pos_ == bytes_.size(); }
  std::size_t position() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t piece_;
  std::size_t pos_ = 0;
};

bool is_token(std::string_view text) {
  static constexpr std::string_view kSigns = "!#$%&'*+-.^_`|~";
  if (text.empty()) return false;
  for (const char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && kSigns.find(c) == std::string_view::npos) return false;
  }
  return true;
}

bool is_target(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return true;
}

std::size_t field_count(const RequestParser& parser) {
  const auto& request = parser.get();
  return static_cast<std::size_t>(std::distance(request.begin(), request.end()));
}

void check_served(const RequestParser& parser, std::size_t head_bytes,
                  const codeswap::HttpServerSettings& settings) {
  const auto& request = parser.get();
  if (!is_token(view(request.method_string()))) fail("served a request with a bad method");
  if (!is_target(view(request.target()))) fail("served a request with a bad target");
  if (request.version() != 10 && request.version() != 11) fail("served an unknown version");
  if (head_bytes > settings.max_head_bytes) fail("served a head past its cap");
  if (field_count(parser) > settings.max_header_fields) fail("served too many fields");
  if (request.body().size() > settings.max_body_bytes) fail("served a body past its cap");
  const auto encodings = request.equal_range(http::field::transfer_encoding);
  const auto encoding_fields = std::distance(encodings.first, encodings.second);
  if (encoding_fields > 1) fail("served a request with two Transfer-Encoding fields");
  if (encoding_fields == 1 &&
      (!parser.chunked() || !boost::beast::iequals(encodings.first->value(), "chunked")))
    fail("served a transfer coding other than a single chunked");
  if (!parser.chunked() && parser.content_length() &&
      request.body().size() != *parser.content_length())
    fail("served a body of another length than its Content-Length");
}

bool names_a_length(std::string_view bytes) {
  std::string lower(bytes);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("content-length") != std::string::npos;
}

void check_refused(const codeswap::Refusal& refusal, const RequestParser& parser,
                   std::string_view request_bytes, const codeswap::HttpServerSettings& settings) {
  const bool head_done = parser.is_header_done();
  switch (refusal.status) {
    case 400:
      break;
    case 413:
      // A Content-Length past the cap is refused as soon as its field is read.
      if (head_done ? !parser.chunked() && !(parser.content_length() &&
                                             *parser.content_length() > settings.max_body_bytes)
                    : !names_a_length(request_bytes))
        fail("413 for a body within its cap");
      break;
    case 431:
      if (head_done ? field_count(parser) <= settings.max_header_fields
                    : request_bytes.size() <= settings.max_head_bytes)
        fail("431 for a head within its caps");
      break;
    default:
      fail("refused with status " + std::to_string(refusal.status));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const codeswap::HttpServerSettings settings;
  const std::size_t piece = data[0] == 0 ? std::numeric_limits<std::size_t>::max() : data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryStream stream(bytes, piece);
  boost::beast::flat_buffer buffer(codeswap::read_buffer_limit(settings));
  boost::system::error_code error;

  // As the connection does: a first read, then a head, then the body, while the client keeps
  // the connection; pipelined bytes start the next request at once.
  for (;;) {
    if (buffer.size() == 0) {
      const std::size_t n = stream.read_some(buffer.prepare(codeswap::kFirstRead), error);
      if (error) return 0;  // closed between requests
      buffer.commit(n);
    }
    const std::size_t start = stream.position() - buffer.size();
    RequestParser parser;
    codeswap::limit_parser(parser, settings);
    const std::size_t head_bytes = http::read_header(stream, buffer, parser, error);
    std::optional<codeswap::Refusal> refusal;
    bool read = !error;
    if (error) {
      refusal = codeswap::refusal_after(error);
    } else if ((refusal = codeswap::check_head(parser, settings))) {
      read = false;
    } else if (!parser.is_done()) {
      http::read(stream, buffer, parser, error);
      read = !error;
      if (error) refusal = codeswap::refusal_after(error);
    }
    if (read) {
      check_served(parser, head_bytes, settings);
      if (!parser.get().keep_alive()) return 0;
      continue;
    }
    if (!refusal) {
      if (!stream.exhausted()) fail("dropped a client that was still sending: " + error.message());
      return 0;
    }
    check_refused(*refusal, parser, bytes.substr(start), settings);
    return 0;
  }
}
