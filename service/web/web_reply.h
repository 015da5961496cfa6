#pragma once
// The header fields every page, stylesheet and script is served with: a Content-Security-Policy
// that runs no inline script and loads nothing from elsewhere, and caching. Public pages may be
// held by a proxy for a minute and carry an ETag, so a conditional GET can be answered 304.

#include <string>
#include <string_view>

#include "service/http/service_reply.h"

namespace codeswap {

enum class WebCaching {
  Shared,   // the same for everyone: a minute in any cache, with an ETag
  Private,  // for one reader only (a validation link's page): never stored
};

ServiceReply web_reply(int status, std::string_view content_type, std::string body,
                       WebCaching caching);

// `reply` as an answer to a request whose If-None-Match field is `if_none_match`: an empty 304
// with the same validators when one of its tags names the reply's ETag.
ServiceReply conditional_reply(ServiceReply reply, std::string_view if_none_match);

}  // namespace codeswap
