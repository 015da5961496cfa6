#include "service/web/game_page.h"

#include "service/web/html_escape.h"
#include "service/web/page_frame.h"
#include "service/web/page_parts.h"

namespace codeswap {

namespace {

constexpr const char* kBackLink = "<p class=\"back\"><a href=\"/\">&#8249; All games</a></p>\n";

std::string code_html(const CodeStore::ListedCode& code) {
  const std::string text = html_escape(code.code);
  return "<li><span class=\"code\">" + text +
         "</span><button class=\"copy\" type=\"button\" data-code=\"" + text +
         "\" hidden>Copy</button></li>\n";
}

}  // namespace

std::string game_page(const CatalogueEntry& game, const std::vector<CodeStore::ListedCode>& codes) {
  std::string content = kBackLink;
  content += "<div class=\"game-head\"><h1>" + html_escape(game.name) + "</h1><p class=\"meta\">" +
             kind_pill(game.keytype) + "<span class=\"count\">" +
             codes_count_text(game.total_codes) + "</span></p>";
  if (is_web_link(game.url)) {
    content += "<a class=\"button play\" href=\"" + html_escape(game.url) +
               "\" rel=\"noopener noreferrer\">PLAY NOW</a>";
  }
  // The app itself in the browser, opened on this game.
  content += " <a class=\"button open-app\" href=\"/play/#game=" + std::to_string(game.id) +
             "\">Open in the app</a>";
  content += "</div>\n";
  if (codes.empty()) {
    content += "<p class=\"empty\">No codes yet. Post yours from the app.</p>\n";
  } else {
    content += "<ol class=\"codes\">\n";
    for (const auto& code : codes) content += code_html(code);
    content += "</ol>\n";
  }
  return page_frame(game.name, content, PageScript::Linked);
}

std::string missing_game_page() {
  return page_frame("Game not found",
                    std::string(kBackLink) +
                        "<h1>Game not found</h1><p class=\"caption\">No game of the catalogue "
                        "has this address. It may have left the catalogue.</p>\n",
                    PageScript::None);
}

}  // namespace codeswap
