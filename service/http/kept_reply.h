#pragma once
// A reply kept to be sent many times (a page, GetList): its bytes and header fields written
// once, and for a reply of about a kilobyte or more a gzip and a brotli form, each compressed
// once on its first ask. Each form has an ETag of its own when the reply carries one, so a
// cache never hands one form's tag to another's bytes.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "service/http/content_coding.h"
#include "service/http/service_reply.h"

namespace codeswap {

class KeptReply {
 public:
  // Replies smaller than this go as they are: compressing saves less than a packet.
  static constexpr std::size_t kMinCompressedBytes = 1024;

  // `reply` is a 200 with its plain body; an "ETag" among its headers names the plain form.
  explicit KeptReply(ServiceReply reply);
  KeptReply(const KeptReply&) = delete;
  KeptReply& operator=(const KeptReply&) = delete;

  // The answer to a request with these fields: the form Accept-Encoding allows, or an empty
  // 304 when If-None-Match names that form's ETag.
  ServiceReply answer(std::string_view accept_encoding, std::string_view if_none_match) const;

  const std::string& body() const { return plain_.body; }

 private:
  struct Form {
    std::string etag;  // "" when the reply carries none
    mutable std::once_flag made;
    mutable std::shared_ptr<const SentForm> sent;
  };
  const SentForm& sent(ContentCoding coding) const;

  ServiceReply plain_;  // without its ETag, which is in forms_
  bool compressible_ = false;
  Form forms_[3];  // by ContentCoding
};

// Whether an If-None-Match field names `etag` (weakly: W/"x" names "x"; "*" names any).
bool names_entity_tag(std::string_view if_none_match, std::string_view etag);

}  // namespace codeswap
