#include "service/http/http_routes.h"

#include "service/actions/validation_page.h"
#include "service/actions/work_endpoint.h"
#include "service/text/form_body.h"

namespace codeswap {

namespace {

bool is_read(const HttpRequest& request) {
  return request.method == "GET" || request.method == "HEAD";
}

std::string query_value(const HttpRequest& request, std::string_view name) {
  const auto query = FormBody::decode(request.query);
  const std::string* value = query ? query->find(name) : nullptr;
  return value ? *value : std::string();
}

}  // namespace

ServiceReply route_request(ServiceContext& context, const HttpRequest& request,
                           const std::function<bool()>& healthy) {
  if (request.path == "/work.php") {
    if (request.method != "POST") return ServiceReply::refusal(405, "use POST");
    return handle_work_request(context, request.body, request.client);
  }
  // GET (and HEAD) only show the confirm button; the button's POST opens the link.
  if (request.path == "/validate" && is_read(request)) {
    return validation_form_page(context, query_value(request, "token"));
  }
  if (request.path == "/validate" && request.method == "POST") {
    return validation_page(context, request.body);
  }
  if (request.path == "/health" && is_read(request)) {
    return healthy() ? ServiceReply::json({{"ok", 1}})
                     : ServiceReply::refusal(503, "store unavailable");
  }
  return ServiceReply::refusal(404, "not found");
}

bool request_may_wait(const HttpRequest& request) {
  if (request.path != "/work.php" || request.method != "POST") return false;
  return FormBody::has_pair(request.body, "Action", "CheckEmail");
}

}  // namespace codeswap
