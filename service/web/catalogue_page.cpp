#include "service/web/catalogue_page.h"

#include "common/search_fold.h"
#include "service/web/html_escape.h"
#include "service/web/page_parts.h"

namespace codeswap {

namespace {

std::string row_html(const CatalogueEntry& entry, const std::string& key, bool shown) {
  std::string meta = kind_pill(entry.keytype);
  std::string open;
  std::string close = "</a>";
  if (entry.id != 0) {
    open = "<a class=\"row\" href=\"/games/" + std::to_string(entry.id) + "\">";
    meta += "<span class=\"count\">" + codes_count_text(entry.total_codes) + "</span>";
  } else if (is_web_link(entry.url)) {
    open = "<a class=\"row\" href=\"" + html_escape(entry.url) + "\" rel=\"noopener noreferrer\">";
    meta += "<span class=\"promo\">open &#8599;</span>";
  } else {
    open = "<div class=\"row\">";
    close = "</div>";
  }
  // The folded name goes along, so the script compares as the service does.
  return "<li data-key=\"" + html_escape(key) + "\"" + (shown ? "" : " hidden") + ">" + open +
         "<span class=\"name\">" + html_escape(entry.name) + "</span><span class=\"meta\">" + meta +
         "</span>" + close + "</li>\n";
}

}  // namespace

std::string shown_count_text(std::size_t shown, std::size_t total) {
  const std::string games = std::to_string(total) + (total == 1 ? " game" : " games");
  return shown == total ? games : std::to_string(shown) + " of " + games;
}

std::string catalogue_page(const std::vector<CatalogueEntry>& rows, std::string_view query,
                           const PageMeta& meta) {
  const std::string wanted = search_query_key(query);
  const std::string shown_query = html_escape(query);
  std::string list;
  std::size_t shown = 0;
  for (const auto& entry : rows) {
    const std::string key = search_fold(entry.name);
    const bool match = key.find(wanted) != std::string::npos;
    shown += match ? 1 : 0;
    list += row_html(entry, key, match);
  }

  std::string content =
      "<h1>All games</h1>\n<form class=\"search\" action=\"/\" method=\"get\" "
      "role=\"search\"><label for=\"search\">Search games</label><span class=\"field\">"
      "<input id=\"search\" type=\"search\" name=\"q\" value=\"" +
      shown_query +
      "\" placeholder=\"Name of a game\" autocomplete=\"off\" spellcheck=\"false\"><button "
      "type=\"submit\">Search</button>"
      "</span></form>\n";
  if (!wanted.empty()) {
    content += "<p class=\"note\" id=\"query-note\">Games whose name holds \xe2\x80\x9c" +
               shown_query + "\xe2\x80\x9d. <a href=\"/\">Show all games</a></p>\n";
  }
  // A polite live region: a screen reader says how many games the search left.
  content += "<p class=\"note\" id=\"shown-count\" role=\"status\">" +
             shown_count_text(shown, rows.size()) + "</p>\n";
  content +=
      "<ul class=\"games\" id=\"games\">\n" + list + "</ul>\n<p class=\"empty\" id=\"no-match\"";
  if (shown > 0) content += " hidden";
  content +=
      rows.empty() ? ">No games are listed yet.</p>\n" : ">No game matches your search.</p>\n";
  return page_frame("All games", content, PageScript::Linked, meta);
}

}  // namespace codeswap
