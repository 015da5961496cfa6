#include "service/web/web_pages.h"

#include <algorithm>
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

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The rows as the page writes them, until the catalogue changes; kept by each thread, so that
// a search takes no lock.
const CatalogueRows& written_rows(const CatalogueStore::Rows& rows) {
  thread_local CatalogueStore::Rows written_from;  // held, so that its address names it alone
  thread_local CatalogueRows written;
  if (written_from != rows) {
    written = catalogue_rows(*rows);
    written_from = rows;
  }
  return written;
}

// Without a query the page is the same for everyone until the catalogue changes: kept. A
// search is written for its query from the kept rows.
ServiceReply catalogue_reply(ServiceContext& context, const HttpRequest& request) {
  const CatalogueStore::Rows rows = context.catalogue.list();  // held: a post may replace them
  const std::string query = query_text(request);
  if (!blank(query)) {
    return conditional_reply(
        web_reply(200, kHtml, catalogue_page(written_rows(rows), query), WebCaching::Shared),
        request.if_none_match);
  }
  return context.kept_replies
      .find_or_make(KeptReplies::kCataloguePage, rows, {},
                    [&] {
                      return web_reply(200, kHtml, catalogue_page(written_rows(rows), ""),
                                       WebCaching::Shared);
                    })
      .answer(request.accept_encoding, request.if_none_match);
}

// Kept until the catalogue (the game's name, kind, count) or its listed codes change; the codes
// are compared as the protocol writes them for anyone, which costs one copy of kept bytes.
ServiceReply game_reply(ServiceContext& context, const HttpRequest& request,
                        std::string_view id_text) {
  const auto id = parse_decimal(id_text);
  const CatalogueStore::Rows rows = context.catalogue.list();
  const auto game = std::find_if(rows->begin(), rows->end(), [&](const CatalogueEntry& entry) {
    return id && *id > 0 && entry.id == *id;
  });
  thread_local std::string listed;
  listed.clear();
  if (game == rows->end() ||
      !context.codes.append_listed(*id, 0, context.config.max_codes, &listed_code_json, listed)) {
    return conditional_reply(web_reply(404, kHtml, missing_game_page(), WebCaching::Shared),
                             request.if_none_match);
  }
  return context.kept_replies
      .find_or_make(
          *id, rows, listed,
          [&] {
            // Codes as an unregistered player lists them: nobody's left out, nothing
            // marked.
            const auto codes =
                context.codes.public_codes(*id, context.config.max_codes, &listed_code_json);
            return web_reply(200, kHtml,
                             game_page(*game, codes.value_or(std::vector<CodeStore::ListedCode>{})),
                             WebCaching::Shared);
          })
      .answer(request.accept_encoding, request.if_none_match);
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
    static const std::shared_ptr<const void> compiled_in;
    return context.kept_replies
        .find_or_make(KeptReplies::asset(asset), compiled_in, {},
                      [&] {
                        return web_reply(200, asset->content_type, std::string(asset->body),
                                         WebCaching::Shared);
                      })
        .answer(request.accept_encoding, request.if_none_match);
  }
  try {
    return catalogue ? catalogue_reply(context, request)
                     : game_reply(context, request, path.substr(kGamesPrefix.size()));
  } catch (const std::exception& error) {
    report_handler_failure(context.log, context.metrics, action, error);
    return unavailable_reply();
  }
}

}  // namespace codeswap
