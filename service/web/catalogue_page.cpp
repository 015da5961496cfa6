#include "service/web/catalogue_page.h"

#include "common/search_fold.h"
#include "service/web/html_escape.h"
#include "service/web/page_frame.h"
#include "service/web/page_parts.h"

namespace codeswap {

namespace {

std::string row_html(const CatalogueEntry& entry) {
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
  return "<li>" + open + "<span class=\"name\">" + html_escape(entry.name) +
         "</span><span class=\"meta\">" + meta + "</span>" + close + "</li>\n";
}

}  // namespace

CatalogueRows catalogue_rows(const std::vector<CatalogueEntry>& rows) {
  CatalogueRows written;
  written.empty_catalogue = rows.empty();
  for (const auto& entry : rows) {
    written.html.push_back(row_html(entry));
    written.folded_names.push_back(search_fold(entry.name));
  }
  return written;
}

std::string catalogue_page(const std::vector<CatalogueEntry>& rows, std::string_view query) {
  return catalogue_page(catalogue_rows(rows), query);
}

std::string catalogue_page(const CatalogueRows& rows, std::string_view query) {
  // The script ignores spaces around what was typed, so the service does too.
  while (!query.empty() && query.front() == ' ') query.remove_prefix(1);
  while (!query.empty() && query.back() == ' ') query.remove_suffix(1);
  const std::string wanted = search_fold(query);
  const std::string shown_query = html_escape(query);
  std::string list;
  for (std::size_t i = 0; i < rows.html.size(); ++i) {
    if (!wanted.empty() && rows.folded_names[i].find(wanted) == std::string::npos) continue;
    list += rows.html[i];
  }

  std::string content =
      "<h1>All games</h1>\n<form class=\"search\" action=\"/games\" method=\"get\" "
      "role=\"search\"><input id=\"search\" type=\"search\" name=\"q\" value=\"" +
      shown_query +
      "\" placeholder=\"Search games\" aria-label=\"Search games\" autocomplete=\"off\" "
      "spellcheck=\"false\"><button type=\"submit\">Search</button></form>\n";
  if (!wanted.empty()) {
    content += "<p class=\"note\">Games whose name holds \xe2\x80\x9c" + shown_query +
               "\xe2\x80\x9d. <a href=\"/\">Show all games</a></p>\n";
  }
  // data-query tells the script that this list is only what the service found.
  content += "<ul class=\"games\" id=\"games\"";
  if (!wanted.empty()) content += " data-query=\"" + shown_query + "\"";
  content += ">\n" + list + "</ul>\n<p class=\"empty\" id=\"no-match\"";
  if (!list.empty()) content += " hidden";
  content += rows.empty_catalogue ? ">No games are listed yet.</p>\n"
                                  : ">No game matches your search.</p>\n";
  return page_frame("All games", content, PageScript::Linked);
}

}  // namespace codeswap
