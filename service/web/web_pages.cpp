#include "service/web/web_pages.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "common/search_fold.h"
#include "service/handler_failure.h"
#include "service/limits/client_network.h"
#include "service/store/listed_code_json.h"
#include "service/text/field_rules.h"
#include "service/text/form_body.h"
#include "service/utc_time.h"
#include "service/web/catalogue_page.h"
#include "service/web/game_page.h"
#include "service/web/html_escape.h"
#include "service/web/page_frame.h"
#include "service/web/page_parts.h"
#include "service/web/web_assets.h"
#include "service/web/web_logo_png.h"
#include "service/web/web_reply.h"

namespace codeswap {

namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";
constexpr std::string_view kGamesPrefix = "/games/";
constexpr std::string_view kReportSuffix = "/report";
constexpr std::string_view kLogoPngPath = "/web/logo.png";
constexpr std::string_view kSearchKeyPath = "/search-key";

std::string query_value(const HttpRequest& request, std::string_view name) {
  const auto query = FormBody::decode(request.query);
  const std::string* value = query ? query->find(name) : nullptr;
  return value ? *value : std::string();
}

// `number` in decimal, as std::to_string writes it.
void append_decimal(std::string& out, std::int64_t number) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

PageMeta meta_for(const ServiceContext& context, std::string description, std::string_view path) {
  const std::string& base = context.config.public_url;
  PageMeta meta;
  meta.description = std::move(description);
  meta.canonical_url = base + std::string(path);
  meta.image_url = base + std::string(kLogoPngPath);
  return meta;
}

PageMeta missing_meta(const ServiceContext& context) {
  PageMeta meta = meta_for(context, "No page of codeswap has this address.", "");
  meta.canonical_url.clear();
  meta.indexed = false;
  return meta;
}

ServiceReply html_page(int status, std::string body, WebCaching caching = WebCaching::Shared) {
  return web_reply(status, kHtml, std::move(body), caching);
}

ServiceReply redirect(int status, const std::string& location, WebCaching caching) {
  ServiceReply reply = web_reply(status, kHtml, "", caching);
  reply.headers.emplace_back("Location", location);
  return reply;
}

// A short page for a form that could not be sent: what happened and the way back.
ServiceReply message_page(int status, const std::string& title, const std::string& text,
                          const std::string& back) {
  return html_page(
      status,
      page_frame(title,
                 "<div class=\"message\"><h1>" + title + "</h1><p class=\"caption\">" + text +
                     "</p><p><a href=\"" + back + "\">Back to the codes</a></p></div>\n",
                 PageScript::None),
      WebCaching::Private);
}

ServiceReply catalogue_reply(ServiceContext& context, const HttpRequest& request) {
  const CatalogueStore::Rows rows = context.catalogue.list();  // held: a post may replace them
  const std::size_t games = static_cast<std::size_t>(std::count_if(
      rows->begin(), rows->end(), [](const CatalogueEntry& entry) { return entry.id != 0; }));
  PageMeta meta = meta_for(context,
                           "Friend codes for " + std::to_string(games) +
                               " games, posted by players: find your game and copy a code.",
                           "/");
  const std::string query = query_value(request, "q");
  const auto make = [&] {
    return html_page(200,
                     catalogue_page(*rows, search_query_key(query).empty() ? "" : query, meta));
  };
  // Without a query the page is the same for everyone until the catalogue changes: kept.
  if (!search_query_key(query).empty()) return conditional_reply(make(), request.if_none_match);
  return context.kept_replies.find_or_make(KeptReplies::kCataloguePage, rows, {}, make)
      .answer(request.accept_encoding, request.if_none_match);
}

// An id written as digits without leading zeros, as the pages link to it.
bool is_canonical_id(std::string_view text) {
  return !text.empty() && text.size() <= 18 && text.front() != '0' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ServiceReply game_reply(ServiceContext& context, const HttpRequest& request,
                        std::string_view id_text) {
  const auto id = parse_decimal(id_text);
  const auto game = id ? context.catalogue.find_listed_game(*id) : std::nullopt;
  // Codes as an unregistered player lists them: nobody's left out, nothing marked.
  const auto codes =
      game ? context.codes.public_codes(*id, context.config.max_codes, &listed_code_json)
           : std::nullopt;
  if (!codes) return html_page(404, missing_page(MissingPage::Game, missing_meta(context)));
  // One address per game: /games/0101 and the like lead to /games/101.
  if (!is_canonical_id(id_text)) {
    return redirect(
        301, "/games/" + std::to_string(*id) + (request.query.empty() ? "" : "?" + request.query),
        WebCaching::Shared);
  }
  GameView view;
  view.order = query_value(request, "sort") == "copied" ? CodeOrder::MostCopied : CodeOrder::Newest;
  view.all = query_value(request, "all") == "1";
  view.now = context.clock.now_seconds();
  const CodeStore::GameFacts facts = context.codes.facts(*id);
  // Only a page made anew needs its texts: a kept one is most views.
  const auto make = [&] {
    std::string description =
        game->name + ": " +
        (game->total_codes == 0 ? std::string("no friend codes yet")
                                : codes_count_text(game->total_codes) + " posted by players") +
        ". Copy one and play together.";
    const PageMeta meta = meta_for(context, description, "/games/" + std::to_string(*id));
    return html_page(200, game_page(*game, *codes, facts, view, meta));
  };
  if (view.order != CodeOrder::Newest || view.all) {
    return conditional_reply(make(), request.if_none_match);
  }
  // The first view of a game is kept until its catalogue row, its codes, their copies or
  // reports change, or the minute that the ages count in. Written without a string per part:
  // this runs at every view.
  std::string shown;
  shown.reserve(24 + codes->size() * 64);
  append_decimal(shown, view.now / 60);
  for (const auto& code : *codes) {
    CodeStore::CodeFacts known;
    if (facts) {
      if (const auto it = facts->find(code.id); it != facts->end()) known = it->second;
    }
    shown.push_back(',');
    append_decimal(shown, code.id);
    shown.push_back(':');
    shown.append(code.code);
    shown.push_back(':');
    append_decimal(shown, code.submitted_at);
    shown.push_back(':');
    append_decimal(shown, known.copies);
    shown.push_back(':');
    append_decimal(shown, known.reports);
  }
  return context.kept_replies.find_or_make(*id, context.catalogue.list(), shown, make)
      .answer(request.accept_encoding, request.if_none_match);
}

// The service's own origin: a browser names it in Origin on a POST from the service's pages.
std::string own_origin(const std::string& public_url) {
  const auto scheme = public_url.find("://");
  if (scheme == std::string::npos) return public_url;
  return public_url.substr(0, public_url.find('/', scheme + 3));
}

// Forms post only from the service's own pages, so another site cannot make its visitors
// report codes. Browsers say where a request comes from in Sec-Fetch-Site, older ones in
// Origin; a request that says neither is not from a browser's form here.
bool from_own_page(const ServiceContext& context, const HttpRequest& request) {
  if (!request.sec_fetch_site.empty()) return request.sec_fetch_site == "same-origin";
  return !request.origin.empty() && request.origin == own_origin(context.config.public_url);
}

ServiceReply report_reply(ServiceContext& context, const HttpRequest& request,
                          std::string_view id_text) {
  const auto game_id = parse_decimal(id_text);
  const std::string back = game_id ? "/games/" + std::to_string(*game_id) : "/";
  if (!from_own_page(context, request)) {
    return message_page(403, "Not sent", "Codes are reported from their game's page.", back);
  }
  const auto form = FormBody::decode(request.body);
  const std::string* code_text = form ? form->find("code") : nullptr;
  const auto code_id = code_text ? parse_decimal(*code_text) : std::nullopt;
  if (!game_id || !code_id) {
    return message_page(400, "Not sent", "The report names no code.", back);
  }
  // A report is a write like a post, limited per client and network the same way.
  if (!context.limits.report(request.client)) {
    return message_page(429, "Too many reports", "Try again in a while.", back);
  }
  const auto result = context.codes.report(*game_id, *code_id, client_network(request.client),
                                           context.clock.now_seconds());
  if (result == CodeStore::ReportResult::NoCode) {
    return message_page(404, "No such code", "The code is no longer listed.", back);
  }
  return redirect(303, back + "#code-" + std::to_string(*code_id), WebCaching::Private);
}

ServiceReply search_key_reply(const HttpRequest& request) {
  return web_reply(200, "text/plain; charset=utf-8", search_query_key(query_value(request, "q")),
                   WebCaching::Shared);
}

ServiceReply robots_reply(const ServiceContext& context) {
  return web_reply(200, "text/plain; charset=utf-8",
                   "User-agent: *\nDisallow: /validate\nDisallow: /work.php\nDisallow: "
                   "/search-key\n\nSitemap: " +
                       context.config.public_url + "/sitemap.xml\n",
                   WebCaching::Shared);
}

std::string sitemap_url(const std::string& location, std::int64_t changed) {
  std::string entry = "<url><loc>" + html_escape(location) + "</loc>";
  if (changed > 0) entry += "<lastmod>" + utc_time_text(changed) + "</lastmod>";
  return entry + "</url>\n";
}

// Every game's page with the moment its list last changed: its newest code.
ServiceReply sitemap_reply(ServiceContext& context) {
  const CatalogueStore::Rows rows = context.catalogue.list();
  std::string games;
  std::int64_t newest = 0;
  for (const auto& entry : *rows) {
    if (entry.id == 0) continue;
    const auto codes =
        context.codes.public_codes(entry.id, context.config.max_codes, &listed_code_json);
    std::int64_t changed = 0;
    if (codes) {
      for (const auto& code : *codes) changed = std::max(changed, code.submitted_at);
    }
    newest = std::max(newest, changed);
    games += sitemap_url(context.config.public_url + "/games/" + std::to_string(entry.id), changed);
  }
  return web_reply(200, "application/xml; charset=utf-8",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n" +
                       sitemap_url(context.config.public_url + "/", newest) + games + "</urlset>\n",
                   WebCaching::Shared);
}

ServiceReply unavailable_reply() {
  return html_page(503,
                   page_frame("Try again later",
                              "<h1>Try again later</h1><p class=\"caption\">The codes cannot be "
                              "read right now.</p>\n",
                              PageScript::None),
                   WebCaching::Private);
}

// The stylesheet, script and icon, the logo's PNG, the search key, robots.txt and the sitemap.
bool is_file(std::string_view path) {
  return find_web_asset(path) || path == kLogoPngPath || path == kSearchKeyPath ||
         path == "/robots.txt" || path == "/sitemap.xml";
}

ServiceReply file_reply(ServiceContext& context, const HttpRequest& request) {
  const std::string_view path = request.path;
  if (const WebAsset* asset = find_web_asset(path)) {
    return web_reply(200, asset->content_type, std::string(asset->body), WebCaching::Shared);
  }
  if (path == kLogoPngPath) return web_reply(200, "image/png", web_logo_png(), WebCaching::Shared);
  if (path == kSearchKeyPath) return search_key_reply(request);
  if (path == "/robots.txt") return robots_reply(context);
  return sitemap_reply(context);
}

bool is_read(const HttpRequest& request) {
  return request.method == "GET" || request.method == "HEAD";
}

ServiceReply use_get() {
  ServiceReply refused = ServiceReply::refusal(405, "use GET");
  refused.headers.emplace_back("Allow", "GET, HEAD");
  return refused;
}

}  // namespace

std::optional<ServiceReply> answer_web_request(ServiceContext& context, const HttpRequest& request,
                                               std::string& action) {
  const std::string_view path = request.path;
  const bool under_games = path.substr(0, kGamesPrefix.size()) == kGamesPrefix;
  const std::string_view rest = under_games ? path.substr(kGamesPrefix.size()) : "";
  const bool report = under_games && rest.size() > kReportSuffix.size() &&
                      rest.substr(rest.size() - kReportSuffix.size()) == kReportSuffix;
  try {
    if (report) {
      action = "code_report";
      if (request.method != "POST") {
        ServiceReply refused =
            message_page(405, "Not a page", "Codes are reported with their button.", "/");
        refused.headers.emplace_back("Allow", "POST");
        return refused;
      }
      return report_reply(context, request, rest.substr(0, rest.size() - kReportSuffix.size()));
    }
    const bool file = is_file(path);
    const bool catalogue = path == "/" || path == "/games" || path == "/games/";
    const bool game = under_games && !rest.empty();
    if (!is_read(request)) {
      if (!file && !catalogue && !game) return std::nullopt;
      action = file ? "web_asset" : catalogue ? "catalogue_page" : "game_page";
      return use_get();
    }
    if (file) {
      action = "web_asset";
      if (const WebAsset* asset = find_web_asset(path)) {
        static const std::shared_ptr<const void> compiled_in;
        return context.kept_replies
            .find_or_make(KeptReplies::asset(asset), compiled_in, {},
                          [&] { return file_reply(context, request); })
            .answer(request.accept_encoding, request.if_none_match);
      }
      return conditional_reply(file_reply(context, request), request.if_none_match);
    }
    if (catalogue) {
      action = "catalogue_page";
      // The catalogue has one address, "/".
      if (path != "/") {
        return redirect(301, "/" + (request.query.empty() ? "" : "?" + request.query),
                        WebCaching::Shared);
      }
      return catalogue_reply(context, request);
    }
    if (game) {
      action = "game_page";
      return game_reply(context, request, rest);
    }
    // Whatever else a browser asks for gets a page too, not the protocol's JSON.
    action = "other";
    return html_page(404, missing_page(MissingPage::Page, missing_meta(context)));
  } catch (const std::exception& error) {
    report_handler_failure(context.log, context.metrics, action, error);
    return unavailable_reply();
  }
}

}  // namespace codeswap
