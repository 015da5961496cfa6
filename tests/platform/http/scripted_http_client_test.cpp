/*
 * Checks the scripted client's bookkeeping without a network: posts are recorded under distinct
 * nonzero ids, the test pushes a reply for an id, and poll() hands it over once.
 */
#include "platform/http/scripted_http_client.h"

#include <gtest/gtest.h>

#include <chrono>

namespace platform {

namespace {

TEST(ScriptedHttpClient, RecordsPostsAndHandsOutPushedRepliesOnce) {
  ScriptedHttpClient client;
  const int first = client.post("http://service/work.php", "Action=GetList");
  const int second = client.post("http://service/work.php", "Action=CheckEmail");
  ASSERT_EQ(client.posts.size(), 2u);
  EXPECT_EQ(client.posts[1].id, second);
  EXPECT_EQ(client.posts[1].body, "Action=CheckEmail");
  EXPECT_NE(first, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(client.pending(), 2u);
  EXPECT_FALSE(client.wait_for_any(std::chrono::milliseconds(0)));

  // The second post is answered first, so replies must go by id and not by posting order; the
  // first stays pending, taking the count from 2 to 1.
  client.reply(second, "{\"valid\":2}");
  EXPECT_TRUE(client.wait_for_any(std::chrono::milliseconds(0)));
  const auto replies = client.poll();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].id, second);
  EXPECT_EQ(replies[0].status, 200);
  EXPECT_EQ(replies[0].result, "{\"valid\":2}");
  EXPECT_TRUE(client.poll().empty());
  EXPECT_EQ(client.pending(), 1u);
}

TEST(ScriptedHttpClient, AnErrorStatusIsAFailureWithoutABody) {
  ScriptedHttpClient client;
  const int id = client.post("http://service/work.php", "a=1");
  // The page sent with status 500 is dropped, yet the request counts as finished, which leaves the
  // client idle.
  client.reply(id, "<html>500</html>", 500);
  const auto replies = client.poll();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].status, HttpReply::kFailed);
  EXPECT_EQ(replies[0].result, "");
  EXPECT_TRUE(client.idle());
}

}  // namespace

}  // namespace platform
