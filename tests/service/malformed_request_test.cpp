// Bad bodies get a 4xx refusal carrying "default": never a crash, never a 5xx.

#include <httplib.h>

#include "common/request_digest.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class MalformedRequest : public ServiceFixture {};

std::string raw_head(const std::string& action) {
  return "Action=" + action + "&s=" + action_digest(DigestSalts{}, action) +
         "&android=1&ios=0&winphone=0";
}

TEST_F(MalformedRequest, EveryBadBodyIsRefusedWithDefault) {
  const std::string pass = validated_pass("good@example.com");
  const std::string read = read_digest(DigestSalts{}, "good@example.com");
  const std::string write = write_digest(DigestSalts{}, "good@example.com");
  const std::string list = raw_head("ListFriendCodes") + "&email=good@example.com&pass=" + pass;
  const std::string add = raw_head("AddFriendCode") + "&email=good@example.com&pass=" + pass;
  struct Case {
    const char* what;
    std::string body;
  };
  const Case cases[] = {
      {"empty body", ""},
      {"no pairs at all", "&&&"},
      {"pair without =", "Action"},
      {"empty name", raw_head("GetList") + "&=x"},
      {"trailing &", raw_head("GetList") + "&"},
      {"repeated pair", raw_head("GetList") + "&android=0"},
      {"unknown action", raw_head("DropTables")},
      {"action in other case", raw_head("getlist")},
      {"missing s", "Action=GetList&android=1&ios=0&winphone=0"},
      {"missing platform flag",
       "Action=GetList&s=" + action_digest(DigestSalts{}, "GetList") + "&android=1&ios=0"},
      {"truncated escape", raw_head("GetList") + "&x=%4"},
      {"escape at the end", raw_head("GetList") + "&x=%"},
      {"escape with bad digits", raw_head("GetList") + "&x=%G1"},
      {"invalid UTF-8 byte", raw_head("GetList") + "&x=%FF"},
      {"overlong UTF-8", raw_head("GetList") + "&x=%C0%AF"},
      {"UTF-8 surrogate", raw_head("GetList") + "&x=%ED%A0%80"},
      {"cut UTF-8 sequence", raw_head("GetList") + "&x=%E2%82"},
      {"raw invalid byte", raw_head("GetList") + "&x=\xff"},
      {"invalid UTF-8 in a name", raw_head("GetList") + "&%FF=1"},
      {"missing a", list + "&regal=101&noreciprocal=0&nouniversal=0"},
      {"missing regal", list + "&noreciprocal=0&nouniversal=0&a=" + read},
      {"non-numeric regal", list + "&regal=abc&noreciprocal=0&nouniversal=0&a=" + read},
      {"negative regal", list + "&regal=-1&noreciprocal=0&nouniversal=0&a=" + read},
      {"huge regal", list + "&regal=99999999999999999999&noreciprocal=0&nouniversal=0&a=" + read},
      {"missing game", list + "&regal=4242&noreciprocal=0&nouniversal=0&a=" + read},
      {"promotional id as game", list + "&regal=0&noreciprocal=0&nouniversal=0&a=" + read},
      {"CheckEmail without email", raw_head("CheckEmail") + "&a=" + read},
      {"CheckEmail of the unregistered name",
       raw_head("CheckEmail") + "&email=Email&a=" + read_digest(DigestSalts{}, "Email")},
      {"CheckEmail of a bad address", raw_head("CheckEmail") + "&email=a%40b%40c.com&a=" +
                                          read_digest(DigestSalts{}, "a@b@c.com")},
      {"CheckEmail of an address with a line break",
       raw_head("CheckEmail") + "&email=x%0D%0ABcc%3Ay%40example.com&a=" +
           read_digest(DigestSalts{}, "x\r\nBcc:y@example.com")},
      {"PostYourKey with repost 2", raw_head("PostYourKey") + "&email=good@example.com&pass=" +
                                        pass + "&regal=101&key=K&repost=2&a=" + write},
      {"AddFriendCode with a non-numeric id",
       add + "&regal=101&keyadd=1&keyadded=x&added=1&reciprocal=0&a=" + write},
      {"AddFriendCode of code 0",
       add + "&regal=101&keyadd=1&keyadded=1&added=0&reciprocal=0&a=" + write},
      {"AddFriendCode of a missing game",
       add + "&regal=4242&keyadd=1&keyadded=1&added=1&reciprocal=0&a=" + write},
      {"body one byte over 16 KiB",
       raw_head("GetList") +
           "&pad=" + std::string(16 * 1024 + 1 - raw_head("GetList").size() - 5, 'x')},
  };
  for (const auto& c : cases) {
    const Reply reply = post(c.body);
    EXPECT_GE(reply.status, 400) << c.what << ": " << reply.body;
    EXPECT_LT(reply.status, 500) << c.what << ": " << reply.body;
    EXPECT_TRUE(reply.json.is_object() && reply.json.contains("default"))
        << c.what << ": " << reply.body;
  }
  // A body of exactly 16 KiB is still served.
  const std::string head = raw_head("GetList") + "&pad=";
  const Reply full = post(head + std::string(16 * 1024 - head.size(), 'x'));
  EXPECT_EQ(full.status, 200);
  EXPECT_TRUE(full.json.contains("data"));
  // Nothing above left a trace.
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes"), 0);
}

TEST_F(MalformedRequest, EscapesAndPlusDecodeBeforeChecks) {
  // The digest of "Get List" sent as "Get+List" or "Get%20List" names no action: refused,
  // but as an unknown action, which shows the name was decoded.
  for (const char* action : {"Get+List", "Get%20List"}) {
    const Reply reply = post(std::string("Action=") + action + "&s=x&android=1&ios=0&winphone=0");
    EXPECT_EQ(reply.json["default"], "unknown action") << action;
  }
  // A fully escaped head works like a plain one.
  std::string escaped;
  for (const char c : std::string("GetList")) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02x", static_cast<unsigned char>(c));
    escaped += hex;
  }
  const Reply reply = post("Action=" + escaped + "&s=" + action_digest(DigestSalts{}, "GetList") +
                           "&android=1&ios=0&winphone=0");
  EXPECT_EQ(reply.status, 200) << reply.body;
}

TEST_F(MalformedRequest, OtherPathsAndMethodsAreRefused) {
  EXPECT_EQ(get("/health").status, 200);
  // The protocol's path refuses a GET as the app reads it; any other path gets the web pages'
  // 404 page.
  for (const char* target : {"/index.php", "/work.php", "/work.php?Action=GetList", "/admin"}) {
    const Reply reply = get(target);
    EXPECT_GE(reply.status, 400) << target;
    EXPECT_LT(reply.status, 500) << target;
    const bool protocol = std::string(target).rfind("/work.php", 0) == 0;
    EXPECT_EQ(reply.json.contains("default"), protocol) << target;
  }
  // Chunked bodies count against the same limit. A client that keeps sending past it may see
  // its connection closed rather than the refusal; either way the service goes on.
  const auto send_chunked = [&](std::size_t total) {
    httplib::Client client("127.0.0.1", port);
    const std::string body = raw_head("GetList") + "&pad=" + std::string(total, 'x');
    return client.Post(
        "/work.php",
        [body](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= body.size()) {
            sink.done();
            return true;
          }
          const std::size_t length = std::min<std::size_t>(1024, body.size() - offset);
          return sink.write(body.data() + offset, length);
        },
        "application/x-www-form-urlencoded");
  };
  const auto small = send_chunked(100);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->status, 200);
  const auto huge = send_chunked(256 * 1024);
  if (huge) {
    EXPECT_EQ(huge->status, 413);
  }
  // The service still answers afterwards.
  EXPECT_EQ(get_list().status, 200);
}

}  // namespace
}  // namespace codeswap
