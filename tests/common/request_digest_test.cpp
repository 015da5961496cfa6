#include "common/request_digest.h"

#include <gtest/gtest.h>

#include <set>

#include "common/constant_time_equal.h"

namespace codeswap {
namespace {

// Expected values computed outside this code base (sha1sum of the concatenated text).
TEST(RequestDigest, SaltsWrapTheValue) {
  DigestSalts salts;
  salts.action_prefix = "PREFIX01";
  salts.action_suffix = "SUFFIX001";
  salts.read_prefix = "readpre1";
  salts.read_suffix = "readsuff1";
  salts.write_prefix = "writepr1";
  salts.write_suffix = "writesuf1";
  EXPECT_EQ(action_digest(salts, "GetList"), "cd6c339f23f48baaa7ca3a6639623c8dc3e4e66e");
  EXPECT_EQ(read_digest(salts, "player@example.com"), "96e0cb0fa2627b4390f0f3a005d208bf9d118860");
  EXPECT_EQ(write_digest(salts, "player@example.com"), "3e5d6ae24fdcb7de2e82cc413a6eeb926e91ab01");
}

TEST(RequestDigest, DefaultSaltsAreDistinctAndSized) {
  const DigestSalts salts;
  for (const auto* prefix : {&salts.action_prefix, &salts.read_prefix, &salts.write_prefix}) {
    EXPECT_EQ(prefix->size(), 8u);
  }
  for (const auto* suffix : {&salts.action_suffix, &salts.read_suffix, &salts.write_suffix}) {
    EXPECT_EQ(suffix->size(), 9u);
  }
  // Equal salts would let a read digest stand in for a write digest.
  const std::set<std::string> all = {salts.action_prefix, salts.action_suffix, salts.read_prefix,
                                     salts.read_suffix,   salts.write_prefix,  salts.write_suffix};
  EXPECT_EQ(all.size(), 6u);
  EXPECT_NE(read_digest(salts, "player@example.com"), write_digest(salts, "player@example.com"));
  EXPECT_EQ(action_digest(salts, "GetList"), "78583a5d14c946225324b934dfc13e7a1fee3f8e");
}

TEST(ConstantTimeEqual, ComparesWholeTexts) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"", "", true},        {"abc", "abc", true},
      {"abc", "abd", false}, {"abc", "xbc", false},
      {"abc", "ab", false},  {"ab", "abc", false},
      {"", "a", false},      {std::string_view("a\0b", 3), std::string_view("a\0c", 3), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(constant_time_equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace codeswap
