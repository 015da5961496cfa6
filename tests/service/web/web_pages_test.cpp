// The web pages over plain HTTP: the catalogue and its ?q= search, a game's codes, escaping,
// the 404 page, caching with ETags and 304, and the validation link's pages in the same style.

#include <httplib.h>

#include <regex>
#include <string>
#include <vector>

#include "service/utc_time.h"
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
  std::string href;     // "" when the row is no link
  std::string meta;     // the kind and count, as marked up
  bool hidden = false;  // sent, but left out by the search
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
  for (const std::string& item : all_matches(body, "<li (data-key=.*?)</li>")) {
    std::smatch name, href, meta;
    std::regex_search(item, name, std::regex("<span class=\"name\">([^<]*)</span>"));
    std::regex_search(item, meta, std::regex("<span class=\"meta\">(.*)</span>"));
    const bool link =
        std::regex_search(item, href, std::regex("^[^>]*><a class=\"row\" href=\"([^\"]*)\""));
    const bool hidden = std::regex_search(item, std::regex("^data-key=\"[^\"]*\" hidden>"));
    rows.push_back({name[1], link ? std::string(href[1]) : "", meta[1], hidden});
  }
  return rows;
}

std::vector<std::string> names_of(const std::string& body) {
  std::vector<std::string> names;
  for (const Row& row : rows_of(body)) {
    if (!row.hidden) names.push_back(row.name);
  }
  return names;
}

class WebPages : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    lift_limits(config);
    stop();
    std::ofstream(config.catalogue_file) << kWebCatalogue;
    config.public_url = kBase;
    start();
    // A catalogue file can no longer hold them, but a store loaded by an older build may.
    stop();
    config.catalogue_file.clear();
    open_store()->execute(
        "UPDATE promotions SET url = 'javascript:alert(2)' WHERE name = 'Winter Promo';"
        "UPDATE games SET url = 'javascript:alert(3)' WHERE id = 103;");
    start();
  }

  static constexpr const char* kBase = "https://codes.example.org";

  Page fetch(const std::string& target, const std::string& if_none_match = "") {
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);  // targets are sent as written, "+" and all
    httplib::Headers headers;
    if (!if_none_match.empty()) headers.emplace("If-None-Match", if_none_match);
    const auto result = client.Get(target.c_str(), headers);
    if (!result) return {};
    return {result->status, result->body, result->headers};
  }

  // The content of the page's <meta> or <link> whose `key` attribute is `name`.
  static std::string tag(const std::string& body, const std::string& key, const std::string& name,
                         const std::string& value = "content") {
    std::smatch found;
    const std::regex re("<(?:meta|link) " + key + "=\"" + name + "\" " + value + "=\"([^\"]*)\">");
    return std::regex_search(body, found, re) ? std::string(found[1]) : "(none)";
  }

  std::vector<std::string> protocol_codes(const std::string& regal) {
    const Reply reply = list_codes("Email", "0", regal);
    std::vector<std::string> codes;
    for (const auto& row : reply.json["data"]) codes.push_back(row["code"]);
    return codes;
  }
};

TEST_F(WebPages, CatalogueListsEveryRowInOrderWithItsLink) {
  for (const char* target : {"/", "/?q="}) {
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
      {"ete", {kCafe}},
      {"CAFE+%C3%A9", {kCafe}},
      {"Cafe%CC%81", {kCafe}},  // e and a combining accent
      {"strasse", {kStrasse}},
      {"PROMO", {kWinter}},
      {"%3Cscript", {kHostile}},
      {"o", {kSpotlight, kWinter}},
      {"+spot+", {kSpotlight}},  // spaces around the query are ignored
      {"", everything},
      {"nothing-like-it", {}},
      {"%C2%A0stra%E3%80%80", {kStrasse}},  // no-break and ideographic spaces around
  };
  for (const auto& c : cases) {
    const Page page = fetch("/?q=" + c.query);
    ASSERT_EQ(page.status, 200) << c.query;
    EXPECT_EQ(names_of(page.body), c.names) << c.query;
    // Every row is sent all the same, so the script can search the whole catalogue.
    EXPECT_EQ(rows_of(page.body).size(), everything.size()) << c.query;
    // The count says how many are shown, in a live region.
    const std::string shown = c.names.size() == everything.size()
                                  ? "5 games"
                                  : std::to_string(c.names.size()) + " of 5 games";
    EXPECT_NE(page.body.find("role=\"status\">" + shown + "</p>"), std::string::npos) << c.query;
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
       {"/games/999", "/games/0", "/games/abc", "/games/101x", "/games/-101"}) {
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

TEST_F(WebPages, EveryGetBesideTheProtocolIsAnsweredWithAPage) {
  struct Case {
    const char* target;
    const char* heading;
  };
  const Case cases[] = {
      {"/favicon.ico", "Page not found"},     {"/game/101", "Page not found"},
      {"/web/other.css", "Page not found"},   {"/robots.txt/x", "Page not found"},
      {"/games/101/extra", "Game not found"}, {"/%00", "Page not found"},
  };
  for (const auto& c : cases) {
    const Page page = fetch(c.target);
    EXPECT_EQ(page.status, 404) << c.target;
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8") << c.target;
    EXPECT_NE(page.body.find(std::string("<h1>") + c.heading + "</h1>"), std::string::npos)
        << c.target;
    EXPECT_EQ(tag(page.body, "name", "robots"), "noindex") << c.target;
  }
  // The report button's address takes only its POST, and says so as a page too.
  const Page report = fetch("/games/101/report");
  EXPECT_EQ(report.status, 405);
  EXPECT_EQ(report.header("Allow"), "POST");
  EXPECT_EQ(report.header("Content-Type"), "text/html; charset=utf-8");
  // The protocol's own answers stay JSON.
  httplib::Client client("127.0.0.1", port);
  const auto posted = client.Post("/nothing", "x=1", "application/x-www-form-urlencoded");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 404);
  EXPECT_EQ(posted->body, "{\"default\":\"not found\"}");
  EXPECT_EQ(fetch("/work.php").status, 405);
}

TEST_F(WebPages, EachPageHasOneAddressAndSaysWhichItIs) {
  struct Redirect {
    const char* target;
    const char* location;
  };
  const Redirect redirects[] = {
      {"/games/0101", "/games/101"},
      {"/games/000101?sort=copied", "/games/101?sort=copied"},
      {"/games", "/"},
      {"/games/", "/"},
      {"/games?q=ete", "/?q=ete"},
  };
  for (const auto& r : redirects) {
    const Page page = fetch(r.target);
    EXPECT_EQ(page.status, 301) << r.target;
    EXPECT_EQ(page.header("Location"), r.location) << r.target;
  }
  struct Canonical {
    const char* target;
    std::string url;
  };
  const Canonical pages[] = {
      {"/", std::string(kBase) + "/"},
      {"/?q=ete", std::string(kBase) + "/"},
      {"/games/101", std::string(kBase) + "/games/101"},
      {"/games/101?sort=copied&all=1", std::string(kBase) + "/games/101"},
  };
  for (const auto& c : pages) {
    const Page page = fetch(c.target);
    ASSERT_EQ(page.status, 200) << c.target;
    EXPECT_EQ(tag(page.body, "rel", "canonical", "href"), c.url) << c.target;
    EXPECT_EQ(tag(page.body, "property", "og:url"), c.url) << c.target;
  }
}

TEST_F(WebPages, PagesPreviewWithTitleDescriptionAndTheLogo) {
  struct Case {
    const char* target;
    std::string title;
    std::string description;
  };
  const Case cases[] = {
      {"/", "All games",
       "Friend codes for 3 games, posted by players: find your game and copy a code."},
      {"/games/101", kCafe, kCafe + ": 2 codes posted by players. Copy one and play together."},
      {"/games/103", kStrasse, kStrasse + ": no friend codes yet. Copy one and play together."},
  };
  for (const auto& c : cases) {
    const Page page = fetch(c.target);
    ASSERT_EQ(page.status, 200) << c.target;
    EXPECT_EQ(tag(page.body, "name", "description"), c.description) << c.target;
    EXPECT_EQ(tag(page.body, "property", "og:title"), c.title) << c.target;
    EXPECT_EQ(tag(page.body, "property", "og:description"), c.description) << c.target;
    EXPECT_EQ(tag(page.body, "property", "og:image"), std::string(kBase) + "/web/logo.png")
        << c.target;
    EXPECT_EQ(tag(page.body, "name", "twitter:card"), "summary") << c.target;
  }
  const Page logo = fetch("/web/logo.png");
  ASSERT_EQ(logo.status, 200);
  EXPECT_EQ(logo.header("Content-Type"), "image/png");
  ASSERT_GT(logo.body.size(), 33u);
  EXPECT_EQ(logo.body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(logo.body.substr(12, 12), std::string("IHDR\0\0\x02\0\0\0\x02\0", 12));  // 512 x 512
}

TEST_F(WebPages, RobotsAndTheSitemapListEveryGamePage) {
  const Page robots = fetch("/robots.txt");
  ASSERT_EQ(robots.status, 200);
  EXPECT_EQ(robots.header("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_NE(robots.body.find("User-agent: *\n"), std::string::npos);
  EXPECT_NE(robots.body.find("\nSitemap: " + std::string(kBase) + "/sitemap.xml\n"),
            std::string::npos);

  clock.advance_minutes(90);
  const std::string pass = validated_pass("player@example.com");
  ASSERT_EQ(post_key("player@example.com", pass, "102", "NEW-1", "0").json["error"], 3);
  const Page sitemap = fetch("/sitemap.xml");
  ASSERT_EQ(sitemap.status, 200);
  EXPECT_EQ(sitemap.header("Content-Type"), "application/xml; charset=utf-8");
  const std::string posted = utc_time_text(clock.now_seconds());
  const std::string loaded = utc_time_text(clock.now_seconds() - 90 * 60);
  // The newest code of each game is its last change; a game without codes has none to say.
  EXPECT_EQ(all_matches(sitemap.body, "<url>(.*?)</url>"),
            (std::vector<std::string>{
                "<loc>" + std::string(kBase) + "/</loc><lastmod>" + posted + "</lastmod>",
                "<loc>" + std::string(kBase) + "/games/101</loc><lastmod>" + loaded + "</lastmod>",
                "<loc>" + std::string(kBase) + "/games/102</loc><lastmod>" + posted + "</lastmod>",
                "<loc>" + std::string(kBase) + "/games/103</loc>",
            }));
}

TEST_F(WebPages, NoControlCharacterReachesAPage) {
  // As a store written past the catalogue file's checks may hold them; the service reads the
  // change as it reads any other process's.
  open_store()->execute(
      "UPDATE games SET name = 'Nul' || char(0) || 'Esc' || char(27) || 'C1' || char(133) || "
      "'End', keytype = 'K' || char(7) WHERE id = 102");
  for (const char* target : {"/", "/games/102", "/?q=nul"}) {
    const Page page = fetch(target);
    ASSERT_EQ(page.status, 200) << target;
    EXPECT_NE(page.body.find("Nul\xef\xbf\xbd"
                             "Esc"),
              std::string::npos)
        << target;
    for (std::size_t i = 0; i < page.body.size(); ++i) {
      const auto byte = static_cast<unsigned char>(page.body[i]);
      const bool c1 = byte == 0xc2 && i + 1 < page.body.size() &&
                      (static_cast<unsigned char>(page.body[i + 1]) & 0xe0) == 0x80;
      ASSERT_FALSE((byte < 0x20 && byte != '\n') || byte == 0x7f || c1)
          << target << " has byte " << int(byte) << " at " << i;
    }
  }
}

// A game with more codes than the service lists and the page shows at first.
class LongCodeLists : public WebPages {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    lift_limits(config);
    stop();
    nlohmann::json codes = nlohmann::json::array();
    for (int i = 1; i <= 70; ++i) {
      codes.push_back(
          {{"code", "LONG-" + std::to_string(i)}, {"player", "demo-" + std::to_string(i)}});
    }
    const nlohmann::json catalogue = {
        {"entries",
         {{{"id", 101}, {"name", "Long List"}, {"kind", "Friend"}, {"demo_codes", codes}}}}};
    std::ofstream(config.catalogue_file) << catalogue.dump();
    config.max_codes = 60;
    config.public_url = kBase;
    start();
  }

  static std::vector<std::string> codes_of(const std::string& body) {
    return all_matches(body, "<span class=\"code\">([^<]*)</span>");
  }
};

TEST_F(LongCodeLists, CountAgesOrderAndShowAll) {
  const std::int64_t loaded = clock.now_seconds();
  // Copies: LONG-65 twice, LONG-60 once.
  for (const auto& [email, copied] :
       std::vector<std::pair<std::string, std::string>>{{"a@example.com", "LONG-65"},
                                                        {"b@example.com", "LONG-65"},
                                                        {"c@example.com", "LONG-60"}}) {
    const std::string pass = validated_pass(email);
    const std::string id =
        std::to_string(count("SELECT id FROM codes WHERE code = '" + copied + "'"));
    ASSERT_EQ(add_code(email, pass, "101", id, "1", id, "0").json["ok"], 1) << email;
  }
  clock.advance_minutes(125);

  struct Case {
    const char* target;
    std::vector<std::string> first;  // the first codes shown
    std::size_t shown;
    bool more;  // a "Show all" link
  };
  const Case cases[] = {
      {"/games/101", {"LONG-70", "LONG-69", "LONG-68"}, 50, true},
      {"/games/101?all=1", {"LONG-70", "LONG-69"}, 60, false},
      {"/games/101?sort=copied", {"LONG-65", "LONG-60", "LONG-70", "LONG-69"}, 50, true},
      {"/games/101?sort=copied&all=1", {"LONG-65", "LONG-60", "LONG-70"}, 60, false},
  };
  for (const auto& c : cases) {
    const Page page = fetch(c.target);
    ASSERT_EQ(page.status, 200) << c.target;
    const std::vector<std::string> codes = codes_of(page.body);
    ASSERT_EQ(codes.size(), c.shown) << c.target;
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + c.first.size()), c.first)
        << c.target;
    // The service lists 60 of the 70 codes, and says so.
    EXPECT_NE(page.body.find("<span class=\"count\">60 of 70 codes</span>"), std::string::npos)
        << c.target;
    EXPECT_EQ(page.body.find(">Show all 60 codes</a>") != std::string::npos, c.more) << c.target;
    // Every code says when it was placed, exactly in its <time>.
    EXPECT_EQ(all_matches(page.body, "(<time datetime=\"[^\"]+\")").size(), c.shown) << c.target;
    EXPECT_NE(page.body.find("<time datetime=\"" + utc_time_text(loaded) + "\" title=\"" +
                             utc_time_text(loaded, "%Y-%m-%d %H:%M UTC") + "\">2 h ago</time>"),
              std::string::npos)
        << c.target;
  }
  EXPECT_NE(fetch("/games/101?sort=copied")
                .body.find("<time datetime=\"" + utc_time_text(loaded) + "\" title=\"" +
                           utc_time_text(loaded, "%Y-%m-%d %H:%M UTC") +
                           "\">2 h ago</time> \xc2\xb7 2 copies"),
            std::string::npos);
}

}  // namespace
}  // namespace codeswap
