#include "service/web/web_reply.h"

#include <algorithm>

#include "common/sha1.h"
#include "service/http/kept_reply.h"

namespace codeswap {

namespace {

constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; "
    "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

const std::string* field(const ServiceReply& reply, std::string_view name) {
  const auto it = std::find_if(reply.headers.begin(), reply.headers.end(),
                               [&](const auto& header) { return header.first == name; });
  return it == reply.headers.end() ? nullptr : &it->second;
}

}  // namespace

ServiceReply web_reply(int status, std::string_view content_type, std::string body,
                       WebCaching caching) {
  ServiceReply reply;
  reply.status = status;
  reply.content_type = std::string(content_type);
  reply.headers = {{"Content-Security-Policy", kPagePolicy},
                   {"X-Content-Type-Options", "nosniff"},
                   {"Referrer-Policy", "no-referrer"}};
  if (caching == WebCaching::Private) {
    reply.headers.emplace_back("Cache-Control", "no-store");
  } else {
    reply.headers.emplace_back("Cache-Control", "public, max-age=60");
    // The page's own bytes name it: no store read is needed to tell whether it changed.
    if (status == 200)
      reply.headers.emplace_back("ETag", "\"" + sha1_hex(body).substr(0, 20) + "\"");
  }
  reply.body = std::move(body);
  return reply;
}

ServiceReply conditional_reply(ServiceReply reply, std::string_view if_none_match) {
  const std::string* etag = field(reply, "ETag");
  if (reply.status != 200 || !etag || !names_entity_tag(if_none_match, *etag)) return reply;
  reply.status = 304;
  reply.body.clear();
  return reply;
}

}  // namespace codeswap
