#include "service/http_routes.h"

#include <chrono>

#include "service/actions/action_table.h"
#include "service/web/validation_page.h"
#include "service/actions/work_endpoint.h"
#include "service/handler_failure.h"
#include "service/text/form_body.h"
#include "service/web/web_pages.h"

namespace codeswap {

namespace {

bool is_read(const HttpRequest& request) {
  return request.method == "GET" || request.method == "HEAD";
}

ServiceReply metrics_page(ServiceContext& context) {
  try {
    std::int64_t codes = 0;
    const CatalogueStore::Rows rows = context.catalogue.list();  // held: a post may replace them
    for (const auto& entry : *rows) codes += entry.total_codes;
    ServiceReply reply;
    reply.content_type = "text/plain; version=0.0.4; charset=utf-8";
    reply.body = context.metrics.render(codes, context.accounts.count_players());
    return reply;
  } catch (const std::exception& error) {
    report_handler_failure(context.log, context.metrics, "metrics", error);
    return ServiceReply::refusal(503, "store unavailable");
  }
}

std::string query_value(const HttpRequest& request, std::string_view name) {
  const auto query = FormBody::decode(request.query);
  const std::string* value = query ? query->find(name) : nullptr;
  return value ? *value : std::string();
}

// Answers the request and names what it was for the metrics.
ServiceReply answer(ServiceContext& context, const HttpRequest& request,
                    const std::function<bool()>& healthy, std::string& action) {
  if (request.path == "/work.php") {
    action = "other";
    if (request.method != "POST") return ServiceReply::refusal(405, "use POST");
    return handle_work_request(context, request, &action);
  }
  // GET (and HEAD) only show the confirm button; the button's POST opens the link.
  if (request.path == "/validate" && is_read(request)) {
    action = "validate";
    return validation_form_page(context, query_value(request, "token"));
  }
  if (request.path == "/validate" && request.method == "POST") {
    action = "validate";
    return validation_page(context, request);
  }
  if (request.path == "/health" && is_read(request)) {
    action = "health";
    bool reachable = false;
    try {
      reachable = healthy();
    } catch (const std::exception& error) {
      report_handler_failure(context.log, context.metrics, action, error);
    }
    return reachable ? ServiceReply::json({{"ok", 1}})
                     : ServiceReply::refusal(503, "store unavailable");
  }
  // The app's browser build first: the web pages answer every other GET, a 404 page included.
  if (context.play) {
    if (auto file = context.play->answer(request)) {
      action = "web_asset";
      return std::move(*file);
    }
  }
  if (auto page = answer_web_request(context, request, action)) return std::move(*page);
  action = "other";
  return ServiceReply::refusal(404, "not found");
}

}  // namespace

ServiceReply route_request(ServiceContext& context, const HttpRequest& request,
                           const std::function<bool()>& healthy) {
  const auto begin = std::chrono::steady_clock::now();
  std::string action;
  ServiceReply reply;
  try {
    reply = answer(context, request, healthy, action);
  } catch (const std::exception& error) {
    // The handlers answer their own failures; this is whatever slipped past them.
    if (action.empty()) action = "other";
    report_handler_failure(context.log, context.metrics, action, error);
    reply = ServiceReply::refusal(503, "unavailable");
  }
  context.metrics.count_request(
      action, reply.status,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  return reply;
}

ServiceReply route_metrics_request(ServiceContext& context, const HttpRequest& request) {
  const auto begin = std::chrono::steady_clock::now();
  const bool scrape = request.path == "/metrics" && is_read(request);
  ServiceReply reply = scrape ? metrics_page(context) : ServiceReply::refusal(404, "not found");
  context.metrics.count_request(
      scrape ? "metrics" : "other", reply.status,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  return reply;
}

bool request_may_wait(const HttpRequest& request) {
  if (request.method != "POST") return false;
  if (request.path == "/validate") return true;  // a write
  if (request.path != "/work.php") return false;
  for (const ActionEntry& action : action_table())
    if (action.may_wait && FormBody::has_pair(request.body, "Action", action.name)) return true;
  return false;
}

}  // namespace codeswap
