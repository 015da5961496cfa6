// Pages, assets and GetList as kept replies over HTTP: each form a client may ask for decodes
// to the plain bytes, carries its own ETag and Vary, is revalidated per form, equals what a
// freshly started service writes, and is written again when the catalogue or the codes change.

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/service/http/decoded_body.h"
#include "tests/service/raw_client_fixture.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

struct Answer {
  int status = 0;
  std::string head;
  std::string body;  // as sent, still compressed
  std::string field(const std::string& name) const {
    const auto start = head.find("\r\n" + name + ": ");
    if (start == std::string::npos) return {};
    const auto value = start + name.size() + 4;
    return head.substr(value, head.find("\r\n", value) - value);
  }
  std::string decoded() const {
    const std::string encoding = field("Content-Encoding");
    return encoding == "gzip" ? gunzipped(body) : encoding == "br" ? unbrotlied(body) : body;
  }
};

class KeptReplies : public ServiceFixture {
 protected:
  // Twenty games and eight codes, so that GetList and the game's page too are large enough to
  // be compressed.
  void SetUp() override {
    ServiceFixture::SetUp();
    lift_limits(config);
    stop();
    std::string entries =
        R"({"id": 101, "name": "Caf\u00e9 Game", "kind": "Friend", "url": "https://a.example.com/",)"
        R"( "demo_codes": [)";
    for (char player = 'a'; player <= 'h'; ++player) {
      entries += std::string(player == 'a' ? "" : ", ") + R"({"code": "CG-)" +
                 std::string(4, player) + R"(", "player": "demo-)" + player + R"("})";
    }
    entries += "]}";
    for (int id = 102; id <= 120; ++id) {
      entries += R"(, {"id": )" + std::to_string(id) + R"(, "name": "Game )" + std::to_string(id) +
                 R"(", "kind": "Invite", "url": "https://g.example.com/"})";
    }
    std::ofstream(config.catalogue_file) << R"({"entries": [)" + entries + "]}";
    start();
  }

  // A GET of `target`, or a GetList when `target` is "GetList", with exactly these fields.
  Answer ask(const std::string& target, const std::string& fields = "") {
    RawClient client(port);
    const std::string request =
        target == "GetList"
            ? raw_post(form_body(head("GetList")), fields)
            : "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
    if (!client.send(request)) return {};
    const auto replies = client.read_replies(1);
    if (replies.empty()) return {};
    return {replies[0].status, replies[0].head, replies[0].body};
  }
};

const char* const kTargets[] = {"/", "/games/101", "/web/codeswap.css", "/web/codeswap.js",
                                "GetList"};

TEST_F(KeptReplies, EachFormDecodesToThePlainBytesWithATagOfItsOwn) {
  struct Form {
    const char* accept_encoding;
    const char* encoding;
  };
  const Form forms[] = {
      {"gzip", "gzip"}, {"gzip, deflate, br", "br"}, {"br;q=0, gzip", "gzip"}, {"identity", ""}};
  for (const char* target : kTargets) {
    // A client that asks for nothing gets what it always got.
    const Answer plain = ask(target);
    ASSERT_EQ(plain.status, 200) << target;
    ASSERT_GE(plain.body.size(), 1024u) << target << ": too small to be compressed";
    EXPECT_EQ(plain.field("Content-Encoding"), "") << target;
    EXPECT_EQ(plain.field("Vary"), "Accept-Encoding") << target;
    const bool page = std::string(target) != "GetList";
    EXPECT_EQ(plain.field("ETag").empty(), !page) << target;

    for (const auto& form : forms) {
      const std::string fields = std::string("Accept-Encoding: ") + form.accept_encoding + "\r\n";
      const Answer answer = ask(target, fields);
      ASSERT_EQ(answer.status, 200) << target << " " << form.accept_encoding;
      EXPECT_EQ(answer.field("Content-Encoding"), form.encoding) << target;
      EXPECT_EQ(answer.field("Vary"), "Accept-Encoding") << target;
      EXPECT_EQ(answer.field("Content-Type"), plain.field("Content-Type")) << target;
      EXPECT_EQ(answer.decoded(), plain.body) << target << " " << form.accept_encoding;
      if (std::string(form.encoding).empty()) {
        EXPECT_EQ(answer.body, plain.body) << target;
      } else {
        EXPECT_LT(answer.body.size(), plain.body.size()) << target << " " << form.encoding;
      }
      if (!page) continue;
      const std::string tag = answer.field("ETag");
      EXPECT_EQ(tag == plain.field("ETag"), std::string(form.encoding).empty()) << target;
      // Revalidated with its own tag only: another form's tag names other bytes.
      const Answer same = ask(target, fields + "If-None-Match: " + tag + "\r\n");
      EXPECT_EQ(same.status, 304) << target << " " << form.accept_encoding;
      EXPECT_EQ(same.body, "") << target;
      EXPECT_EQ(same.field("ETag"), tag) << target;
      EXPECT_EQ(same.field("Vary"), "Accept-Encoding") << target;
      if (!std::string(form.encoding).empty()) {
        EXPECT_EQ(ask(target, fields + "If-None-Match: " + plain.field("ETag") + "\r\n").status,
                  200)
            << target << " " << form.accept_encoding;
      }
    }
    // HEAD: the same fields, no body.
    if (page) {
      httplib::Client client("127.0.0.1", port);
      client.set_decompress(false);
      const auto head = client.Head(target, {{"Accept-Encoding", "gzip"}});
      ASSERT_TRUE(head) << target;
      EXPECT_EQ(head->status, 200) << target;
      EXPECT_EQ(head->get_header_value("Content-Encoding"), "gzip") << target;
      EXPECT_EQ(head->body, "") << target;
    }
  }
}

TEST_F(KeptReplies, AKeptReplyIsWhatAFreshServiceWritesAndAChangeRenewsIt) {
  const std::string changing[] = {"/", "/games/101", "GetList"};
  std::vector<Answer> before;
  for (const auto& target : changing) before.push_back(ask(target, "Accept-Encoding: br\r\n"));

  // A new code changes the game's count in the catalogue and its list of codes.
  const std::string pass = validated_pass("player@example.com");
  ASSERT_EQ(post_key("player@example.com", pass, "101", "MINE-42", "0").json["error"], 3);
  std::vector<Answer> after;
  for (std::size_t i = 0; i < std::size(changing); ++i) {
    after.push_back(ask(changing[i], "Accept-Encoding: br\r\n"));
    EXPECT_NE(after[i].decoded(), before[i].decoded()) << changing[i];
    EXPECT_EQ(after[i].decoded().find("MINE-42") != std::string::npos, changing[i] == "/games/101")
        << changing[i];
    EXPECT_NE(after[i].field("ETag"),
              before[i].field("ETag").empty() ? "-" : before[i].field("ETag"))
        << changing[i];
  }

  // A service started afresh on the same store writes every form byte for byte the same.
  stop();
  start();
  for (std::size_t i = 0; i < std::size(changing); ++i) {
    for (const char* accept_encoding : {"", "gzip", "br"}) {
      const std::string fields =
          *accept_encoding ? std::string("Accept-Encoding: ") + accept_encoding + "\r\n" : "";
      const Answer fresh = ask(changing[i], fields);
      EXPECT_EQ(fresh.decoded(), after[i].decoded()) << changing[i] << " " << accept_encoding;
      if (std::string(accept_encoding) == "br") {
        EXPECT_EQ(fresh.body, after[i].body) << changing[i];
        EXPECT_EQ(fresh.field("ETag"), after[i].field("ETag")) << changing[i];
      }
    }
  }
}

TEST_F(KeptReplies, ASearchIsWrittenForItsQueryAndSentAsItIs) {
  const Answer all = ask("/", "Accept-Encoding: gzip\r\n");
  const Answer found = ask("/games?q=a", "Accept-Encoding: gzip\r\n");
  ASSERT_EQ(found.status, 200);
  EXPECT_NE(found.body.find("data-query=\"a\""), std::string::npos);
  EXPECT_EQ(found.field("Content-Encoding"), "");
  // A query of spaces only is no search: the kept page.
  EXPECT_EQ(ask("/games?q=+++", "Accept-Encoding: gzip\r\n").body, all.body);

  // The rows a search picks from are written again when the catalogue changes.
  EXPECT_NE(ask("/games?q=CAF").body.find("8 codes"), std::string::npos);
  const std::string pass = validated_pass("player@example.com");
  ASSERT_EQ(post_key("player@example.com", pass, "101", "MINE-42", "0").json["error"], 3);
  const Answer again = ask("/games?q=CAF");
  EXPECT_NE(again.body.find("9 codes"), std::string::npos);
  EXPECT_EQ(again.body.find("Game 102"), std::string::npos);
}

}  // namespace
}  // namespace codeswap
