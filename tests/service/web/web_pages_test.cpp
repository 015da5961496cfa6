// The web pages over plain HTTP: the catalogue and its ?q= search, a game's codes, escaping,
// the 404 page, caching with ETags and 304, and the validation link's pages in the same style.

#include <httplib.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

// Names with accents, a hostile name, URLs with "&" and with a scheme that must not
// become a link.
constexpr const char* kWebCatalogue = R"json({"entries": [
  {"id": 0, "name": "Spotlight", "kind": "Promo", "url": "https://spot.example.com/?a=1&b=2"},
  {"id": 101, "name": "Caf\u00e9 \u00c9t\u00e9", "kind": "Friend", "url": "https://cafe.example.com/",
   "demo_codes": [{"code": "CE-1111", "player": "demo-a"}, {"code": "CE-2222", "player": "demo-b"}]},
  {"id": 102, "name": "<script>alert(1)</script>", "kind": "Invite", "url": ""},
  {"id": 0, "name": "Winter Promo", "kind": "Promo", "url": "https://winter.example/"},
  {"id": 103, "name": "Stra\u00dfe Racer", "kind": "Gift", "url": "https://strasse.example/"}
]})json";

const std::string kSpotlight = "Spotlight";
const std::string kCafe = "Caf\xc3\xa9 \xc3\x89t\xc3\xa9";
const std::string kHostile = "&lt;script&gt;alert(1)&lt;/script&gt;";
const std::string kWinter = "Winter Promo";
const std::string kStrasse =
    "Stra\xc3\x9f"
    "e Racer";

struct Page {
  int status = 0;
  std::string body;
  httplib::Headers headers;
  std::string header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

// One listed row of the catalogue page.
struct Row {
  std::string name;
  std::string href;  // "" when the row is no link
  std::string meta;  // the kind and count, as marked up
};

std::vector<std::string> all_matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

std::vector<Row> rows_of(const std::string& body) {
  std::vector<Row> rows;
  for (const std::string& item : all_matches(body, "<li>(.*?)</li>")) {
    std::smatch name, href, meta;
    std::regex_search(item, name, std::regex("<span class=\"name\">([^<]*)</span>"));
    std::regex_search(item, meta, std::regex("<span class=\"meta\">(.*)</span>"));
    const bool link =
        std::regex_search(item, href, std::regex("^<a class=\"row\" href=\"([^\"]*)\""));
    rows.push_back({name[1], link ? std::string(href[1]) : "", meta[1]});
  }
  return rows;
}

std::vector<std::string> names_of(const std::string& body) {
  std::vector<std::string> names;
  for (const Row& row : rows_of(body)) names.push_back(row.name);
  return names;
}

class WebPages : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    lift_limits(config);
    stop();
    std::ofstream(config.catalogue_file) << kWebCatalogue;
    start();
    // A catalogue file can no longer hold them, but a store loaded by an older build may.
    stop();
    config.catalogue_file.clear();
    open_store()->execute(
        "UPDATE promotions SET url = 'javascript:alert(2)' WHERE name = 'Winter Promo';"
        "UPDATE games SET url = 'javascript:alert(3)' WHERE id = 103;");
    start();
  }

  Page fetch(const std::string& target, const std::string& if_none_match = "") {
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);  // targets are sent as written, "+" and all
    httplib::Headers headers;
    if (!if_none_match.empty()) headers.emplace("If-None-Match", if_none_match);
    const auto result = client.Get(target.c_str(), headers);
    if (!result) return {};
    return {result->status, result->body, result->headers};
  }

  std::vector<std::string> protocol_codes(const std::string& regal) {
    const Reply reply = list_codes("Email", "0", regal);
    std::vector<std::string> codes;
    for (const auto& row : reply.json["data"]) codes.push_back(row["code"]);
    return codes;
  }
};

TEST_F(WebPages, CatalogueListsEveryRowInOrderWithItsLink) {
  for (const char* target : {"/", "/games"}) {
    const Page page = fetch(target);
    ASSERT_EQ(page.status, 200) << target;
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
    const std::vector<Row> rows = rows_of(page.body);
    ASSERT_EQ(rows.size(), 5u) << page.body;
    const Row expected[] = {
        {kSpotlight, "https://spot.example.com/?a=1&amp;b=2", "<span class=\"kind\">Promo</span>"},
        {kCafe, "/games/101", "<span class=\"kind\">Friend</span><span class=\"count\">2 codes"},
        {kHostile, "/games/102", "<span class=\"count\">no codes"},
        {kWinter, "", "<span class=\"kind\">Promo</span>"},  // no javascript: link
        {kStrasse, "/games/103", "<span class=\"kind\">Gift</span>"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].name, expected[i].name) << target << " row " << i;
      EXPECT_EQ(rows[i].href, expected[i].href) << target << " row " << i;
      EXPECT_NE(rows[i].meta.find(expected[i].meta), std::string::npos) << rows[i].meta;
    }
  }
  // A code posted through the protocol counts at once.
  const std::string pass = validated_pass("player@example.com");
  ASSERT_EQ(post_key("player@example.com", pass, "102", "NEW-CODE-1", "0").json["error"], 3);
  EXPECT_NE(rows_of(fetch("/").body).at(2).meta.find(">1 code<"), std::string::npos);
}

TEST_F(WebPages, SearchQueryKeepsTheRowsWhoseFoldedNameHoldsIt) {
  const std::vector<std::string> everything = {kSpotlight, kCafe, kHostile, kWinter, kStrasse};
  struct Case {
    std::string query;  // as a browser's form sends it
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"%C3%89T%C3%89", {kCafe}},  // ÉTÉ
      {"ete", {kCafe}},           {"CAFE+%C3%A9", {kCafe}},
      {"Cafe%CC%81", {kCafe}},  // e and a combining accent
      {"strasse", {kStrasse}},    {"PROMO", {kWinter}},
      {"%3Cscript", {kHostile}},  {"o", {kSpotlight, kWinter}},
      {"+spot+", {kSpotlight}},  // spaces around the query are ignored
      {"", everything},           {"nothing-like-it", {}},
  };
  for (const auto& c : cases) {
    const Page page = fetch("/games?q=" + c.query);
    ASSERT_EQ(page.status, 200) << c.query;
    EXPECT_EQ(names_of(page.body), c.names) << c.query;
    // The "no match" line shows only when nothing is listed.
    EXPECT_EQ(page.body.find("id=\"no-match\" hidden") == std::string::npos, c.names.empty())
        << c.query;
  }
  // The field keeps the query, escaped.
  EXPECT_NE(fetch("/?q=%22%3E%3Cb%3E").body.find("value=\"&quot;&gt;&lt;b&gt;\""),
            std::string::npos);
}

TEST_F(WebPages, GamePageListsTheCodesAsTheProtocolGivesThemToAnyone) {
  const std::string pass = validated_pass("player@example.com");
  ASSERT_EQ(post_key("player@example.com", pass, "101", "MINE-42", "0").json["error"], 3);

  const Page page = fetch("/games/101");
  ASSERT_EQ(page.status, 200);
  const auto codes = all_matches(page.body, "<span class=\"code\">([^<]*)</span>");
  EXPECT_EQ(codes, (std::vector<std::string>{"MINE-42", "CE-2222", "CE-1111"}));
  EXPECT_EQ(codes, protocol_codes("101"));
  EXPECT_EQ(all_matches(page.body, "data-code=\"([^\"]*)\""), codes);  // each copies its own
  EXPECT_NE(page.body.find("<h1>" + kCafe + "</h1>"), std::string::npos);
  EXPECT_NE(page.body.find("<span class=\"kind\">Friend</span><span class=\"count\">3 codes"),
            std::string::npos);
  EXPECT_EQ(all_matches(page.body, "href=\"([^\"]*)\"[^>]*>PLAY NOW"),
            (std::vector<std::string>{"https://cafe.example.com/"}));

  // No URL, or one that is no web address: no PLAY NOW.
  for (const char* target : {"/games/102", "/games/103"}) {
    const Page other = fetch(target);
    ASSERT_EQ(other.status, 200) << target;
    EXPECT_EQ(other.body.find("PLAY NOW"), std::string::npos) << target;
    EXPECT_EQ(other.body.find("javascript:"), std::string::npos) << target;
  }
  EXPECT_NE(fetch("/games/103").body.find("No codes yet"), std::string::npos);
}

TEST_F(WebPages, StoreTextShowsAsTextAndNoInlineScriptCanRun) {
  for (const char* target : {"/", "/games/102", "/?q=script"}) {
    const Page page = fetch(target);
    ASSERT_EQ(page.status, 200) << target;
    EXPECT_EQ(page.body.find("<script>"), std::string::npos) << target;
    EXPECT_NE(page.body.find(kHostile), std::string::npos) << target;
    // The one script tag is the page's own file.
    EXPECT_EQ(all_matches(page.body, "<script([^>]*)>"),
              (std::vector<std::string>{" src=\"/web/codeswap.js\" defer"}))
        << target;
    const std::string policy = page.header("Content-Security-Policy");
    EXPECT_NE(policy.find("script-src 'self'"), std::string::npos) << policy;
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << policy;
    EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos) << policy;
  }
}

TEST_F(WebPages, AnUnknownGameGetsA404PageOfTheSameStyle) {
  for (const char* target :
       {"/games/999", "/games/0", "/games/abc", "/games/", "/games/101x", "/games/-101"}) {
    const Page page = fetch(target);
    EXPECT_EQ(page.status, 404) << target;
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8") << target;
    EXPECT_NE(page.body.find("<h1>Game not found</h1>"), std::string::npos) << target;
    EXPECT_NE(page.body.find("<link rel=\"stylesheet\" href=\"/web/codeswap.css\">"),
              std::string::npos)
        << target;
    EXPECT_NE(page.header("Content-Security-Policy"), "") << target;
  }
}

TEST_F(WebPages, AConditionalGetIsAnswered304UntilThePageChanges) {
  struct Case {
    std::string target;
    std::string content_type;
  };
  const Case cases[] = {
      {"/", "text/html; charset=utf-8"},
      {"/games/101", "text/html; charset=utf-8"},
      {"/web/codeswap.css", "text/css; charset=utf-8"},
      {"/web/codeswap.js", "text/javascript; charset=utf-8"},
      {"/web/icon.svg", "image/svg+xml"},
  };
  std::vector<std::string> tags;
  for (const auto& c : cases) {
    const Page page = fetch(c.target);
    ASSERT_EQ(page.status, 200) << c.target;
    EXPECT_EQ(page.header("Content-Type"), c.content_type) << c.target;
    EXPECT_EQ(page.header("Cache-Control"), "public, max-age=60") << c.target;
    const std::string tag = page.header("ETag");
    ASSERT_TRUE(std::regex_match(tag, std::regex("\"[^\"]+\""))) << c.target << ": " << tag;
    tags.push_back(tag);
    EXPECT_EQ(fetch(c.target).header("ETag"), tag) << "the same page, the same tag";

    for (const std::string& asked : {tag, "W/" + tag, "\"other\", " + tag, std::string("*")}) {
      const Page again = fetch(c.target, asked);
      EXPECT_EQ(again.status, 304) << c.target << " " << asked;
      EXPECT_EQ(again.body, "") << c.target;
      EXPECT_EQ(again.header("ETag"), tag) << c.target;
    }
    EXPECT_EQ(fetch(c.target, "\"other\"").status, 200) << c.target;
  }
  EXPECT_NE(tags[0], tags[1]);

  // A new code changes both pages: the old tags no longer match.
  const std::string pass = validated_pass("player@example.com");
  ASSERT_EQ(post_key("player@example.com", pass, "101", "MINE-42", "0").json["error"], 3);
  for (std::size_t i = 0; i < 2; ++i) {
    const Page page = fetch(cases[i].target, tags[i]);
    EXPECT_EQ(page.status, 200) << cases[i].target;
    EXPECT_NE(page.body.find("MINE-42") == std::string::npos, i == 1) << cases[i].target;
    EXPECT_NE(page.header("ETag"), tags[i]) << cases[i].target;
  }
  // A 404 is no page to revalidate.
  EXPECT_EQ(fetch("/games/999", "*").status, 404);
}

TEST_F(WebPages, ValidationPagesShareTheStyleAndAreNeverStored) {
  ASSERT_EQ(check_email("player@example.com").json["valid"], 2);
  const std::string link = link_target(outbox().at(0));
  const Page form = fetch(link);
  ASSERT_EQ(form.status, 200);
  httplib::Client client("127.0.0.1", port);
  const auto confirmed = client.Post("/validate", "token=" + link.substr(link.find('=') + 1),
                                     "application/x-www-form-urlencoded");
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(confirmed->status, 303);  // back to the link, whose page now says so
  EXPECT_EQ(confirmed->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(confirmed->get_header_value("Referrer-Policy"), "no-referrer");
  const Page used = fetch(link);
  EXPECT_EQ(used.status, 200);
  EXPECT_NE(used.body.find("Address confirmed"), std::string::npos);
  const Page unknown = fetch("/validate?token=" + std::string(64, 'a'));
  EXPECT_EQ(unknown.status, 404);

  for (const Page& page : {form, used, unknown}) {
    EXPECT_NE(page.body.find("<link rel=\"stylesheet\" href=\"/web/codeswap.css\">"),
              std::string::npos)
        << page.body;
    EXPECT_EQ(page.body.find("<style"), std::string::npos);
    EXPECT_EQ(page.body.find("<script"), std::string::npos);
    EXPECT_EQ(page.header("Cache-Control"), "no-store");
    EXPECT_EQ(page.header("ETag"), "");
    EXPECT_NE(page.header("Content-Security-Policy").find("form-action 'self'"), std::string::npos);
  }
  EXPECT_NE(form.body.find("<button class=\"button\" type=\"submit\">Confirm</button>"),
            std::string::npos);
}

TEST_F(WebPages, OnlyGetAndHeadAreAnsweredAndEachViewIsCounted) {
  httplib::Client client("127.0.0.1", port);
  for (const char* target : {"/", "/games/101", "/web/codeswap.css"}) {
    const auto posted = client.Post(target, "x=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted) << target;
    EXPECT_EQ(posted->status, 405) << target;
    EXPECT_EQ(posted->get_header_value("Allow"), "GET, HEAD") << target;
    const auto head = client.Head(target);
    ASSERT_TRUE(head) << target;
    EXPECT_EQ(head->status, 200) << target;
    EXPECT_EQ(head->body, "") << target;
  }
  fetch("/");
  fetch("/games/101");
  fetch("/games/999");
  const std::string metrics = get_operator("/metrics").body;
  for (const char* sample :
       {R"(codeswap_requests_total{action="catalogue_page",outcome="ok"} 2)",
        R"(codeswap_requests_total{action="catalogue_page",outcome="refused"} 1)",
        R"(codeswap_requests_total{action="game_page",outcome="ok"} 2)",
        R"(codeswap_requests_total{action="game_page",outcome="refused"} 2)",
        R"(codeswap_requests_total{action="web_asset",outcome="ok"} 1)",
        R"(codeswap_request_seconds_count{action="game_page"} 4)"}) {
    EXPECT_NE(metrics.find(std::string(sample) + "\n"), std::string::npos) << sample;
  }
}

}  // namespace
}  // namespace codeswap
