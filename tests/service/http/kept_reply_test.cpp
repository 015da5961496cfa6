// A kept reply in each form a request may ask for: the fields it goes out with, bytes that
// decode to the plain reply, an ETag per form, and 304 only for the form's own tag.

#include "service/http/kept_reply.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/service/http/decoded_body.h"

namespace codeswap {
namespace {

// The header fields of a sent form, by name.
std::map<std::string, std::string> fields_of(const SentForm& form) {
  std::map<std::string, std::string> fields;
  std::string_view rest = form.fields;
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    const auto colon = line.find(": ");
    fields[std::string(line.substr(0, colon))] = std::string(line.substr(colon + 2));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
  }
  return fields;
}

std::string page_of(std::size_t bytes) {
  std::string page = "<ul>";
  for (int i = 0; page.size() < bytes; ++i) page += "<li>game " + std::to_string(i) + "</li>";
  return page.substr(0, bytes);
}

ServiceReply page_reply(std::string body) {
  ServiceReply reply;
  reply.content_type = "text/html; charset=utf-8";
  reply.headers = {{"Cache-Control", "public, max-age=60"}, {"ETag", "\"abc\""}};
  reply.body = std::move(body);
  return reply;
}

TEST(KeptReply, EachFormDecodesToThePlainBytesWithItsOwnFields) {
  struct Case {
    std::size_t bytes;
    const char* accept_encoding;
    const char* encoding;  // "" for the plain bytes
    const char* etag;
  };
  const Case cases[] = {
      {50'000, "", "", "\"abc\""},
      {50'000, "gzip, deflate", "gzip", "\"abc-gzip\""},
      {50'000, "gzip, deflate, br", "br", "\"abc-br\""},
      {50'000, "br;q=0", "", "\"abc\""},
      {1'024, "gzip", "gzip", "\"abc-gzip\""},
      // Below a kilobyte compressing saves less than a packet: the bytes go as they are.
      {1'023, "gzip, br", "", "\"abc\""},
      {0, "br", "", "\"abc\""},
  };
  for (const auto& c : cases) {
    const std::string plain = page_of(c.bytes);
    const KeptReply kept(page_reply(plain));
    const ServiceReply reply = kept.answer(c.accept_encoding, "");
    ASSERT_EQ(reply.status, 200);
    ASSERT_TRUE(reply.kept) << c.bytes << " " << c.accept_encoding;
    auto fields = fields_of(*reply.kept);
    EXPECT_EQ(fields["Content-Type"], "text/html; charset=utf-8");
    EXPECT_EQ(fields["Cache-Control"], "public, max-age=60");
    EXPECT_EQ(fields["ETag"], c.etag) << c.bytes << " " << c.accept_encoding;
    EXPECT_EQ(fields["Content-Encoding"], c.encoding) << c.bytes << " " << c.accept_encoding;
    EXPECT_EQ(fields["Content-Length"], std::to_string(reply.kept->body.size()));
    // Any reply that has other forms says so to every cache, whichever form it holds.
    EXPECT_EQ(fields["Vary"], c.bytes >= 1024 ? "Accept-Encoding" : "") << c.bytes;
    const std::string encoding = c.encoding;
    const std::string decoded = encoding == "gzip" ? gunzipped(reply.kept->body)
                                : encoding == "br" ? unbrotlied(reply.kept->body)
                                                   : reply.kept->body;
    EXPECT_EQ(decoded, plain) << c.bytes << " " << c.accept_encoding;
    EXPECT_EQ(kept.body(), plain);
    // Made once: every later ask gets the same bytes.
    EXPECT_EQ(kept.answer(c.accept_encoding, "").kept, reply.kept);
  }
}

TEST(KeptReply, OnlyTheTagOfTheFormAskedForIsAnswered304) {
  const KeptReply kept(page_reply(page_of(20'000)));
  struct Case {
    const char* accept_encoding;
    const char* if_none_match;
    int status;
    const char* etag;
  };
  const Case cases[] = {
      {"", "\"abc\"", 304, "\"abc\""},
      {"", "W/\"abc\"", 304, "\"abc\""},
      {"gzip", "\"abc-gzip\"", 304, "\"abc-gzip\""},
      {"br", "\"x\", \"abc-br\"", 304, "\"abc-br\""},
      {"br", "*", 304, "\"abc-br\""},
      // A tag of another form stands for other bytes.
      {"br", "\"abc-gzip\"", 200, "\"abc-br\""},
      {"gzip", "\"abc\"", 200, "\"abc-gzip\""},
      {"", "\"abc-br\"", 200, "\"abc\""},
  };
  for (const auto& c : cases) {
    const ServiceReply reply = kept.answer(c.accept_encoding, c.if_none_match);
    EXPECT_EQ(reply.status, c.status) << c.accept_encoding << " " << c.if_none_match;
    std::map<std::string, std::string> fields;
    if (reply.kept) {
      fields = fields_of(*reply.kept);
    } else {
      fields.insert(reply.headers.begin(), reply.headers.end());
      EXPECT_EQ(reply.body, "");
    }
    EXPECT_EQ(fields["ETag"], c.etag) << c.accept_encoding << " " << c.if_none_match;
    EXPECT_EQ(fields["Vary"], "Accept-Encoding");
    EXPECT_EQ(fields["Cache-Control"], "public, max-age=60");
  }
}

TEST(KeptReply, AReplyWithoutATagIsNeverAnswered304) {
  ServiceReply list;
  list.body = "{\"data\":[" + std::string(3000, ' ') + "]}";
  const KeptReply kept(list);
  for (const char* accept_encoding : {"", "gzip", "br"}) {
    const ServiceReply reply = kept.answer(accept_encoding, "*");
    ASSERT_TRUE(reply.kept) << accept_encoding;
    const auto fields = fields_of(*reply.kept);
    EXPECT_EQ(fields.count("ETag"), 0u) << accept_encoding;
    EXPECT_EQ(fields.at("Content-Type"), "application/json");
  }
}

}  // namespace
}  // namespace codeswap
