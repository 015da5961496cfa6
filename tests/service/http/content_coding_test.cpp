// Which coding a request's Accept-Encoding gets, and compressed forms that decode to the bytes
// they were made from.

#include "service/http/content_coding.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/service/http/decoded_body.h"

namespace codeswap {
namespace {

TEST(ContentCoding, TheMostWeightedAcceptableCodingWinsAndBrotliWinsATie) {
  struct Case {
    const char* accept_encoding;
    ContentCoding coding;
  };
  // A coding without a q weighs 1, so in "br;q=0.5, gzip" gzip wins by 1 to 0.5. A weight of 0
  // forbids a coding, and * stands for those not named: "br;q=0, *" leaves gzip. Names match
  // whole, so "gzipped, brotli" gets neither.
  const Case cases[] = {
      {"", ContentCoding::Identity},
      {"identity", ContentCoding::Identity},
      {"deflate", ContentCoding::Identity},
      {"gzip", ContentCoding::Gzip},
      {"GZIP", ContentCoding::Gzip},
      {"x-gzip", ContentCoding::Gzip},
      {"br", ContentCoding::Brotli},
      {"gzip, deflate, br", ContentCoding::Brotli},
      {"br;q=0.5, gzip", ContentCoding::Gzip},
      {"br; q=0.9 , gzip ;q=0.8", ContentCoding::Brotli},
      {"gzip;q=0, br;q=0", ContentCoding::Identity},
      {"br;q=0, gzip", ContentCoding::Gzip},
      {"gzip;Q=0.001", ContentCoding::Gzip},
      {"gzip;q=0.000", ContentCoding::Identity},
      {"*", ContentCoding::Brotli},
      {"*;q=0", ContentCoding::Identity},
      {"gzip, *;q=0", ContentCoding::Gzip},
      {"br;q=0, *", ContentCoding::Gzip},
      {"gzipped, brotli", ContentCoding::Identity},
      {",,;q=1,", ContentCoding::Identity},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(preferred_coding(c.accept_encoding), c.coding) << c.accept_encoding;
  }
}

TEST(ContentCoding, EachCompressedFormDecodesToItsBytes) {
  std::string mixed;
  // 251 is prime and does not divide 7919, so the bytes run through all values from 0 to 250
  // before repeating: 0, 138, 25 and so on. Zero bytes and bytes past ASCII are thus covered.
  for (int i = 0; i < 5000; ++i) mixed += static_cast<char>((i * 7919) % 251);
  const std::string samples[] = {
      "",
      "x",
      std::string(100'000, 'a'),
      "<li><a class=\"row\" href=\"/games/101\">Caf\xc3\xa9 \xc3\x89t\xc3\xa9</a></li>\n",
      mixed,
  };
  // A failed decode returns a marker that equals no sample, so it fails here too, even for the
  // empty one.
  for (const auto& sample : samples) {
    EXPECT_EQ(gunzipped(gzip_compressed(sample)), sample) << sample.size();
    EXPECT_EQ(unbrotlied(brotli_compressed(sample)), sample) << sample.size();
  }
  // The round trip would also pass if nothing shrank, so 100,000 equal bytes must come out below a
  // hundredth of their size.
  EXPECT_LT(gzip_compressed(samples[2]).size(), 1'000u);
  EXPECT_LT(brotli_compressed(samples[2]).size(), 1'000u);
}

}  // namespace
}  // namespace codeswap
