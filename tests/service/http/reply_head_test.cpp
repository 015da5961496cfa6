// The head written for a reply that is not kept is, byte for byte, what Beast's serializer
// writes for the same message; fields it does not take are left to Beast.

#include "service/http/reply_head.h"

#include <gtest/gtest.h>

#include <boost/beast/http.hpp>
#include <sstream>
#include <string>

namespace codeswap {
namespace {

namespace http = boost::beast::http;

// The whole reply as the server wrote it through Beast before: the same fields set in the
// same order, then the body, through Beast's serializer.
std::string beast_reply(const ServiceReply& reply, unsigned version, bool keep_alive,
                        const std::string& body) {
  // The version goes in before keep_alive is called, because Beast picks the Connection field by
  // it: a kept HTTP/1.1 reply and a closed HTTP/1.0 one carry none, the other two say "close" or
  // "keep-alive".
  http::response<http::string_body> response;
  response.version(version);
  response.result(static_cast<unsigned>(reply.status));
  response.set(http::field::content_type, reply.content_type);
  // These follow Content-Type, and set replaces a field of the same name whatever its case, so a
  // name given twice would go out once.
  for (const auto& [name, value] : reply.headers) response.set(name, value);
  response.keep_alive(keep_alive);
  response.body() = body;
  // A 304 has no body and goes out without a length here; other statuses state theirs even at
  // zero, so the 303 case carries "Content-Length: 0".
  if (reply.status != 304) response.content_length(body.size());
  std::ostringstream out;
  out << response;
  return out.str();
}

// The body stays empty, since write_reply_head is given the size as a number and the test makes
// the bytes itself.
ServiceReply reply_of(int status, std::string type,
                      std::vector<std::pair<std::string, std::string>> headers) {
  ServiceReply reply;
  reply.status = status;
  reply.content_type = std::move(type);
  reply.headers = std::move(headers);
  return reply;
}

TEST(ReplyHead, IsWhatBeastWritesForTheSameReply) {
  struct Case {
    ServiceReply reply;
    // In Beast's form: 11 is HTTP/1.1 and 10 is HTTP/1.0.
    unsigned version;
    bool keep_alive;
    std::size_t body_bytes;
  };
  // The first four rows pair both versions with keeping and closing. The last has an empty content
  // type and an empty field value, which must come out just as Beast writes them.
  const Case cases[] = {
      {reply_of(200, "application/json", {}), 11, true, 4'090},
      {reply_of(200, "application/json", {}), 11, false, 17},
      {reply_of(200, "application/json", {}), 10, true, 0},
      {reply_of(200, "application/json", {}), 10, false, 123'456},
      {reply_of(403, "application/json", {}), 11, true, 23},
      {reply_of(429, "application/json", {{"Retry-After", "60"}}), 11, true, 30},
      {reply_of(503, "application/json", {}), 11, false, 25},
      {reply_of(303, "text/html; charset=utf-8", {{"Location", "?token=abc"}}), 11, true, 0},
      {reply_of(405, "text/html; charset=utf-8", {{"Allow", "GET, HEAD"}}), 10, true, 512},
      {reply_of(304, "text/html; charset=utf-8",
                {{"Cache-Control", "public, max-age=60"},
                 {"ETag", "\"abc\""},
                 {"Vary", "Accept-Encoding"}}),
       11, true, 0},
      {reply_of(200, "text/html; charset=utf-8",
                {{"Content-Security-Policy", "default-src 'self'; img-src 'self' data:"},
                 {"X-Content-Type-Options", "nosniff"},
                 {"Referrer-Policy", "no-referrer"},
                 {"Cache-Control", "no-store"}}),
       11, true, 8'192},
      {reply_of(404, "", {{"X-Empty", ""}}), 11, true, 9},
  };
  for (const auto& c : cases) {
    // Starting from old text shows that the head replaces what the string held; an append would
    // fail the comparison below.
    std::string head = "left over from the last reply";
    ASSERT_TRUE(write_reply_head(head, c.reply, c.version, c.keep_alive, c.body_bytes))
        << c.reply.status;
    // The filler follows the head directly, so the head must end with its own blank line to match.
    const std::string body(c.body_bytes, 'x');
    EXPECT_EQ(head + body, beast_reply(c.reply, c.version, c.keep_alive, body))
        << c.reply.status << " HTTP/" << c.version << (c.keep_alive ? " kept" : " closed");
  }
}

TEST(ReplyHead, LeavesFieldsItDoesNotTakeToBeast) {
  // Names are compared without case, so the first row is a repeat. A line break inside a value
  // would start a new field, and a name must be a non-empty token without spaces.
  const std::vector<std::pair<std::string, std::string>> refused[] = {
      {{"Cache-Control", "no-store"}, {"cache-control", "no-cache"}},  // given twice
      {{"Connection", "upgrade"}},
      {{"content-length", "5"}},
      {{"Transfer-Encoding", "chunked"}},
      {{"Content-Type", "text/plain"}},
      {{"X-Padded", " value"}},
      {{"X-Padded", "value\t"}},
      {{"X-Broken", "a\r\nb"}},
      {{"Bad Name", "a"}},
      {{"", "a"}},
  };
  for (const auto& headers : refused) {
    std::string head = "untouched";
    // Status, type, version and size are ones the test above has accepted, so a refusal can come
    // only from the headers.
    EXPECT_FALSE(write_reply_head(head, reply_of(200, "application/json", headers), 11, true, 1))
        << headers.front().first;
    EXPECT_EQ(head, "untouched");
  }
}

}  // namespace
}  // namespace codeswap
