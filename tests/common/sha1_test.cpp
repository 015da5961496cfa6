#include "common/sha1.h"

#include <gtest/gtest.h>

#include <string>

namespace codeswap {
namespace {

struct Sha1Vector {
  std::string message;
  std::string digest;
};

TEST(Sha1Hex, MatchesPublishedVectors) {
  const Sha1Vector vectors[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      // UTF-8 text is hashed as its bytes.
      {"Gr\xc3\xbc\xc3\x9f"
       "e",
       "f649751d6e1bb46f8c86a8e0300237c33df07074"},
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(sha1_hex(v.message), v.digest) << "message of " << v.message.size() << " bytes";
  }
}

}  // namespace
}  // namespace codeswap
