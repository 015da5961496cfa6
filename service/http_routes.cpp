#include "service/http_routes.h"

#include "service/validation_page.h"
#include "service/work_endpoint.h"

namespace codeswap {

namespace {

void answer(httplib::Response& response, const ServiceReply& reply) {
  response.status = reply.status;
  response.set_content(reply.body, reply.content_type.c_str());
}

}  // namespace

void install_http_routes(httplib::Server& server, ServiceContext& context, ServiceLog* access_log,
                         std::function<bool()> healthy) {
  // The body is read here, not by the library, which would refuse form bodies above 8 KiB on
  // its own and parse them a second time.
  server.Post("/work.php", [&context](const httplib::Request& request, httplib::Response& response,
                                      const httplib::ContentReader& read_body) {
    const std::size_t limit = context.config.max_body_bytes;
    std::string body;
    bool too_large = false;
    const bool complete = read_body([&](const char* data, std::size_t length) {
      if (body.size() + length > limit) {
        too_large = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (!complete || too_large) {
      answer(response, too_large || response.status == 413
                           ? ServiceReply::refusal(413, "body too large")
                           : ServiceReply::refusal(400, "unreadable body"));
      return;
    }
    answer(response, handle_work_request(context, body, request.remote_addr));
  });
  server.Get("/work.php", [](const httplib::Request&, httplib::Response& response) {
    answer(response, ServiceReply::refusal(405, "use POST"));
  });
  // GET (and HEAD) only show the confirm button; the button's POST opens the link.
  server.Get("/validate", [&context](const httplib::Request& request, httplib::Response& response) {
    answer(response, validation_form_page(context, request.get_param_value("token")));
  });
  server.Post("/validate",
              [&context](const httplib::Request& request, httplib::Response& response) {
                answer(response, validation_page(context, request.body));
              });
  server.Get("/health",
             [healthy = std::move(healthy)](const httplib::Request&, httplib::Response& response) {
               const bool ok = healthy();
               answer(response, ok ? ServiceReply::json({{"ok", 1}})
                                   : ServiceReply::refusal(503, "store unavailable"));
             });
  // Replies that the library makes itself (unknown path, body too large) get a "default" body;
  // replies of the handlers above keep theirs.
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const char* reason = response.status == 413   ? "body too large"
                             : response.status == 404 ? "not found"
                                                      : "bad request";
        answer(response, ServiceReply::refusal(response.status, reason));
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler(
      [&context](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        context.log.line("error: request handler failed");
        answer(response, ServiceReply::refusal(503, "unavailable"));
      });
  if (access_log) {
    server.set_logger(
        [access_log](const httplib::Request& request, const httplib::Response& response) {
          access_log->line(request.remote_addr + " " + request.method + " " + request.path + " " +
                           std::to_string(response.status) + " " +
                           std::to_string(response.body.size()));
        });
  }
}

}  // namespace codeswap
