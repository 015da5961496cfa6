#include "service/web/web_pages.h"

#include <exception>

#include "service/store/listed_code_json.h"
#include "service/handler_failure.h"
#include "service/text/field_rules.h"
#include "service/text/form_body.h"
#include "service/web/catalogue_page.h"
#include "service/web/game_page.h"
#include "service/web/page_frame.h"
#include "service/web/web_assets.h"
#include "service/web/web_reply.h"

namespace codeswap {

namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr std::string_view kGamesPrefix = "/games/";

std::string query_text(const HttpRequest& request) {
  const auto query = FormBody::decode(request.query);
  const std::string* value = query ? query->find("q") : nullptr;
  return value ? *value : std::string();
}

ServiceReply catalogue_reply(ServiceContext& context, const HttpRequest& request) {
  const CatalogueStore::Rows rows = context.catalogue.list();  // held: a post may replace them
  return web_reply(200, kHtml, catalogue_page(*rows, query_text(request)), WebCaching::Shared);
}

ServiceReply game_reply(ServiceContext& context, std::string_view id_text) {
  const auto id = parse_decimal(id_text);
  const auto game = id ? context.catalogue.find_listed_game(*id) : std::nullopt;
  // Codes as an unregistered player lists them: nobody's left out, nothing marked.
  const auto codes =
      game ? context.codes.public_codes(*id, context.config.max_codes, &listed_code_json)
           : std::nullopt;
  if (!codes) return web_reply(404, kHtml, missing_game_page(), WebCaching::Shared);
  return web_reply(200, kHtml, game_page(*game, *codes), WebCaching::Shared);
}

ServiceReply unavailable_reply() {
  return web_reply(503, kHtml,
                   page_frame("Try again later",
                              "<h1>Try again later</h1><p class=\"caption\">The codes cannot be "
                              "read right now.</p>\n",
                              PageScript::None),
                   WebCaching::Private);
}

}  // namespace

std::optional<ServiceReply> answer_web_request(ServiceContext& context, const HttpRequest& request,
                                               std::string& action) {
  const std::string_view path = request.path;
  const WebAsset* asset = find_web_asset(path);
  const bool catalogue = path == "/" || path == "/games";
  const bool game = path.substr(0, kGamesPrefix.size()) == kGamesPrefix;
  if (!asset && !catalogue && !game) return std::nullopt;

  action = asset ? "web_asset" : catalogue ? "catalogue_page" : "game_page";
  if (request.method != "GET" && request.method != "HEAD") {
    ServiceReply refused = ServiceReply::refusal(405, "use GET");
    refused.headers.emplace_back("Allow", "GET, HEAD");
    return refused;
  }
  if (asset) {
    return conditional_reply(
        web_reply(200, asset->content_type, std::string(asset->body), WebCaching::Shared),
        request.if_none_match);
  }
  try {
    ServiceReply reply = catalogue ? catalogue_reply(context, request)
                                   : game_reply(context, path.substr(kGamesPrefix.size()));
    return conditional_reply(std::move(reply), request.if_none_match);
  } catch (const std::exception& error) {
    report_handler_failure(context.log, context.metrics, action, error);
    return unavailable_reply();
  }
}

}  // namespace codeswap
