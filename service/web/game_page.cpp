#include "service/web/game_page.h"

#include <algorithm>

#include "service/web/html_escape.h"
#include "service/web/page_parts.h"

namespace codeswap {

namespace {

constexpr const char* kBackLink = "<p class=\"back\"><a href=\"/\">&#8249; All games</a></p>\n";

struct ShownCode {
  const CodeStore::ListedCode* code;
  CodeStore::CodeFacts facts;
};

std::string code_html(std::int64_t game_id, const ShownCode& shown, std::int64_t now) {
  const CodeStore::ListedCode& code = *shown.code;
  const std::string text = html_escape(code.code);
  const bool reported = shown.facts.reports >= kReportsThatMark;
  std::string facts = age_html(code.submitted_at, now);
  if (shown.facts.copies > 0) {
    facts += " \xc2\xb7 " + std::to_string(shown.facts.copies) +
             (shown.facts.copies == 1 ? " copy" : " copies");
  }
  if (reported) facts += " \xc2\xb7 <strong class=\"dead\">reported as not working</strong>";
  const std::string id = std::to_string(code.id);
  return "<li id=\"code-" + id + "\"" + (reported ? " class=\"reported\"" : "") +
         "><div class=\"line\"><span class=\"code\">" + text +
         "</span><button class=\"copy\" type=\"button\" data-code=\"" + text +
         "\" aria-label=\"Copy code " + text +
         "\" hidden>Copy</button></div><div class=\"line\"><p class=\"facts\">" + facts +
         "</p><form class=\"report\" method=\"post\" action=\"/games/" + std::to_string(game_id) +
         "/report\"><input type=\"hidden\" name=\"code\" value=\"" + id +
         "\"><button type=\"submit\" aria-label=\"Code " + text +
         " does not work\">does not work</button></form></div></li>\n";
}

std::string order_links(std::int64_t id, CodeOrder order, bool all) {
  const auto link = [&](CodeOrder which, const char* label) {
    const std::string current = which == order ? " aria-current=\"true\"" : "";
    return "<a href=\"" + game_path(id, which, all) + "\"" + current + ">" + label + "</a>";
  };
  return "<nav class=\"order\" aria-label=\"Order of the codes\">Sort: " +
         link(CodeOrder::Newest, "newest") + link(CodeOrder::MostCopied, "most copied") +
         "</nav>\n";
}

}  // namespace

std::string game_path(std::int64_t id, CodeOrder order, bool all) {
  std::string path = "/games/" + std::to_string(id);
  if (order == CodeOrder::MostCopied) path += "?sort=copied";
  if (all) path += order == CodeOrder::MostCopied ? "&amp;all=1" : "?all=1";
  return path;
}

std::string game_page(const CatalogueEntry& game, const std::vector<CodeStore::ListedCode>& codes,
                      const CodeStore::GameFacts& facts, const GameView& view,
                      const PageMeta& meta) {
  std::vector<ShownCode> shown;
  shown.reserve(codes.size());
  for (const auto& code : codes) {
    CodeStore::CodeFacts known;
    if (facts) {
      if (const auto it = facts->find(code.id); it != facts->end()) known = it->second;
    }
    shown.push_back({&code, known});
  }
  // Codes that do not work go last, in either order; the rest keep the list's order unless
  // the most copied are asked for first.
  std::stable_sort(shown.begin(), shown.end(), [&](const ShownCode& a, const ShownCode& b) {
    const bool a_dead = a.facts.reports >= kReportsThatMark;
    const bool b_dead = b.facts.reports >= kReportsThatMark;
    if (a_dead != b_dead) return b_dead;
    return view.order == CodeOrder::MostCopied && a.facts.copies > b.facts.copies;
  });

  std::string content = kBackLink;
  content += "<div class=\"game-head\"><h1>" + html_escape(game.name) + "</h1><p class=\"meta\">" +
             kind_pill(game.keytype) + "<span class=\"count\">" +
             listed_count_text(static_cast<std::int64_t>(codes.size()), game.total_codes) +
             "</span></p>";
  if (is_web_link(game.url)) {
    content += "<a class=\"button play\" href=\"" + html_escape(game.url) +
               "\" rel=\"noopener noreferrer\">PLAY NOW</a>";
  }
  // The app itself in the browser, opened on this game.
  content += " <a class=\"button open-app\" href=\"/play/#game=" + std::to_string(game.id) +
             "\">Open in the app</a>";
  content += "</div>\n";
  if (shown.empty()) {
    content += "<p class=\"empty\">No codes yet. Post yours from the app.</p>\n";
    return page_frame(game.name, content, PageScript::Linked, meta);
  }
  if (shown.size() > 1) content += order_links(game.id, view.order, view.all);
  const std::size_t count = view.all ? shown.size() : std::min(shown.size(), kFirstCodesShown);
  content += "<ol class=\"codes\">\n";
  for (std::size_t i = 0; i < count; ++i) content += code_html(game.id, shown[i], view.now);
  content += "</ol>\n";
  if (count < shown.size()) {
    content += "<p class=\"more\"><a class=\"button\" href=\"" +
               game_path(game.id, view.order, true) + "\">Show all " +
               std::to_string(shown.size()) + " codes</a></p>\n";
  }
  content += "<p class=\"unseen\" id=\"announce\" role=\"status\"></p>\n";
  return page_frame(game.name, content, PageScript::Linked, meta);
}

std::string missing_page(MissingPage what, const PageMeta& meta) {
  const bool game = what == MissingPage::Game;
  const std::string title = game ? "Game not found" : "Page not found";
  return page_frame(title,
                    std::string(kBackLink) + "<h1>" + title + "</h1><p class=\"caption\">" +
                        (game ? "No game of the catalogue has this address. It may have left "
                                "the catalogue."
                              : "No page of codeswap has this address.") +
                        "</p>\n",
                    PageScript::None, meta);
}

}  // namespace codeswap
