#pragma once
// Maps the HTTP surface onto the handlers: POST /work.php, GET and POST /validate, GET /health, and
// a "default" refusal for everything else. Also installs the access log, which records the peer,
// method, path (never the query, so no token), status and reply size; never a body.

#include <httplib.h>

#include <functional>

#include "service/service_context.h"

namespace codeswap {

// `healthy` answers whether the store can be reached.
void install_http_routes(httplib::Server& server, ServiceContext& context, ServiceLog* access_log,
                         std::function<bool()> healthy);

}  // namespace codeswap
