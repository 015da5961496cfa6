#pragma once
// Maps the HTTP surface onto the handlers: POST /work.php, GET and POST /validate, GET /health,
// the web pages, and a "default" refusal for everything else; GET /metrics only on the
// operator's listener. HEAD is answered like GET, without the body.

#include <functional>

#include "service/http/http_exchange.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

// `healthy` answers whether the store can be reached; it throws the store's error when not.
ServiceReply route_request(ServiceContext& context, const HttpRequest& request,
                           const std::function<bool()>& healthy);

// The operator's listener: GET /metrics, and 404 for everything else.
ServiceReply route_metrics_request(ServiceContext& context, const HttpRequest& request);

// True for the requests that may wait on the mail server or on the store's writer: they are
// answered off the event loops, which go on reading meanwhile.
bool request_may_wait(const HttpRequest& request);

}  // namespace codeswap
