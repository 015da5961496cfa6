// The app's browser build as the service serves it: content types, the compressed copies by
// Accept-Encoding, caching for good but for the page, the page's policy, 304s, and nothing
// served but the staged files.

#include "service/web/play_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace codeswap {
namespace {

// Stages a small directory of files and puts requests straight to a PlayFiles object, with no
// server or socket between them. Each staged form has its own text, such as "BR-page" or
// "GZ-page", so a reply's body shows which file it came from. SetUp writes the files before it
// builds play_; tests that need another memory budget or a changed directory replace play_ first
// and then ask through get().
class PlayFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("play_files_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir_);
    write("index.html", "<!doctype html>page");
    write("index.html.gz", "GZ-page");
    write("index.html.br", "BR-page");
    // The length is given because the text starts with a null byte; built from the bare literal,
    // the string would be empty.
    write("codeswap.0123abcd.wasm", std::string("\0asm-plain", 10));
    write("codeswap.0123abcd.wasm.gz", "GZ-wasm");
    write("codeswap.0123abcd.js", "js-plain");  // no compressed copies
    write("codeswap.0123abcd.data", "data-plain");
    write("codeswap_page.0123abcd.css", "css-plain");
    write("NotoSansCJK-Regular.0123abcd.ttc", "ttc-plain");
    write("NotoSansCJK-Regular.0123abcd.ttc.br", "BR-ttc");
    std::filesystem::create_directories(dir_ / "sub");
    write("sub/hidden.js", "hidden");
    // A real directory beside dir_, so the paths that climb out of it name something that exists.
    std::filesystem::create_directories(dir_.parent_path() / "outside");
    play_ = std::make_unique<PlayFiles>(dir_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write(const std::string& name, const std::string& text) {
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before anything reads it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // Matches the name exactly, case included. An absent header gives "", which is how the cases say
  // that no Content-Encoding is expected.
  static std::string header(const ServiceReply& reply, const std::string& name) {
    for (const auto& [n, v] : reply.headers)
      if (n == name) return v;
    return "";
  }
  // Expects PlayFiles to take the path. If it does not, the failure is recorded and an empty reply
  // returned, so the caller's checks go on without reading an empty optional.
  ServiceReply get(const std::string& path, const std::string& accept = "",
                   const std::string& if_none_match = "", const std::string& method = "GET") {
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.accept_encoding = accept;
    request.if_none_match = if_none_match;
    auto reply = play_->answer(request);
    EXPECT_TRUE(reply.has_value()) << path;
    return reply ? *reply : ServiceReply{};
  }

  void check_every_file();

  std::filesystem::path dir_;
  std::unique_ptr<PlayFiles> play_;
};

// The same replies whether a file is kept in memory or read from the disk when asked.
TEST_F(PlayFilesTest, ServesEachFileWithItsTypeCodingAndCaching) {
  // The first budget is 4 << 20 = 4194304 bytes, far above the few bytes staged; the second is
  // zero.
  for (const std::size_t kept : {std::size_t{4} << 20, std::size_t{0}}) {
    SCOPED_TRACE("kept bytes " + std::to_string(kept));
    play_ = std::make_unique<PlayFiles>(dir_.string(), kept);
    check_every_file();
  }
}

TEST_F(PlayFilesTest, AFileLeftOnTheDiskAndRemovedSinceIsNotFound) {
  play_ = std::make_unique<PlayFiles>(dir_.string(), 0);
  // Removed after play_ was built over a directory that still held it; the next file must still be
  // served by the same object.
  std::filesystem::remove(dir_ / "codeswap.0123abcd.js");
  EXPECT_EQ(get("/play/codeswap.0123abcd.js").status, 404);
  EXPECT_EQ(get("/play/codeswap.0123abcd.data").body, "data-plain");
}

void PlayFilesTest::check_every_file() {
  struct Case {
    std::string path, accept;
    int status;
    std::string type, body, coding, cache;
  };
  const std::string forever = "public, max-age=31536000, immutable";
  // With both codings accepted, br wins whatever the order: "gzip, deflate, br" gives BR-page. A
  // coding at q=0 is refused, so "br;q=0, gzip;q=0.5" gives GZ-page. The choice also depends on
  // the copies staged: the .wasm has just a .gz, so "br, gzip" gives GZ-wasm, and the .js has
  // none, so it goes out plain.
  const Case cases[] = {
      {"/play/", "gzip, deflate, br", 200, "text/html; charset=utf-8", "BR-page", "br", "no-cache"},
      {"/play/index.html", "gzip", 200, "text/html; charset=utf-8", "GZ-page", "gzip", "no-cache"},
      {"/play/", "", 200, "text/html; charset=utf-8", "<!doctype html>page", "", "no-cache"},
      {"/play/", "br;q=0, gzip;q=0.5", 200, "text/html; charset=utf-8", "GZ-page", "gzip",
       "no-cache"},
      {"/play/", "*", 200, "text/html; charset=utf-8", "BR-page", "br", "no-cache"},
      {"/play/", "*;q=0", 200, "text/html; charset=utf-8", "<!doctype html>page", "", "no-cache"},
      {"/play/codeswap.0123abcd.wasm", "br, gzip", 200, "application/wasm", "GZ-wasm", "gzip",
       forever},
      {"/play/codeswap.0123abcd.wasm", "identity", 200, "application/wasm",
       std::string("\0asm-plain", 10), "", forever},
      {"/play/codeswap.0123abcd.js", "br, gzip", 200, "text/javascript; charset=utf-8", "js-plain",
       "", forever},
      {"/play/codeswap.0123abcd.data", "", 200, "application/octet-stream", "data-plain", "",
       forever},
      {"/play/codeswap_page.0123abcd.css", "", 200, "text/css; charset=utf-8", "css-plain", "",
       forever},
      {"/play/NotoSansCJK-Regular.0123abcd.ttc", "gzip, br", 200, "font/collection", "BR-ttc", "br",
       forever},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " / " + c.accept);
    const ServiceReply reply = get(c.path, c.accept);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.content_type, c.type);
    EXPECT_EQ(reply.body, c.body);
    EXPECT_EQ(header(reply, "Content-Encoding"), c.coding);
    EXPECT_EQ(header(reply, "Cache-Control"), c.cache);
    // Expected even for files without compressed copies.
    EXPECT_EQ(header(reply, "Vary"), "Accept-Encoding");
    EXPECT_EQ(header(reply, "X-Content-Type-Options"), "nosniff");
    // Only the page runs scripts: its own files and WebAssembly, no inline script.
    const std::string policy = header(reply, "Content-Security-Policy");
    // Among the cases, no-cache marks the page, the one file with a policy to check.
    if (c.cache == "no-cache") {
      // The closing semicolon is part of the search, so a further source added to script-src fails
      // here.
      EXPECT_NE(policy.find("script-src 'self' 'wasm-unsafe-eval';"), std::string::npos);
      EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos);
      EXPECT_NE(policy.find("connect-src 'self'"), std::string::npos);
    }
  }
}

TEST_F(PlayFilesTest, RefusesWhatIsNotAStagedFile) {
  struct Case {
    std::string method, path;
    int status;
  };
  // hidden.js and index.html.gz do exist on the disk, so their 404s come from the rules for names,
  // not from a missing file.
  const Case cases[] = {
      {"GET", "/play/missing.js", 404},
      {"GET", "/play/sub/hidden.js", 404},
      {"GET", "/play/../outside", 404},
      {"GET", "/play/%2e%2e/outside", 404},
      {"GET", "/play/index.html.gz", 404},  // a copy is served only as a coding of its file
      {"POST", "/play/", 405},
      {"GET", "/play", 308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path);
    const ServiceReply reply = get(c.path, "gzip, br", "", c.method);
    EXPECT_EQ(reply.status, c.status);
    if (c.status == 308) {
      EXPECT_EQ(header(reply, "Location"), "/play/");
    }
  }
  // Built by hand because get() would count the missing reply as a failure. "/playground" shares
  // the prefix "/play" but must be left unanswered.
  HttpRequest other;
  other.method = "GET";
  other.path = "/playground";
  EXPECT_FALSE(play_->answer(other).has_value());
  EXPECT_TRUE(PlayFiles("/nonexistent/play").empty());
}

TEST_F(PlayFilesTest, APageAskedAgainWithItsTagIsNotModified) {
  for (const std::string accept : {"br", "gzip", ""}) {
    SCOPED_TRACE(accept);
    const ServiceReply first = get("/play/", accept);
    const std::string etag = header(first, "ETag");
    ASSERT_FALSE(etag.empty());
    const ServiceReply again = get("/play/", accept, etag);
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    // Each coding is its own representation with its own tag.
    if (!accept.empty()) {
      // Compared with the plain form's tag, so the "" pass is left out: it would compare that tag
      // with itself.
      EXPECT_NE(etag, header(get("/play/", ""), "ETag"));
    }
  }
  // A tag that does not match must bring the whole page again.
  EXPECT_EQ(get("/play/", "", "\"something-else\"").status, 200);
}

}  // namespace
}  // namespace codeswap
