// The browser build's SHA-1: libcrypto is not built for it, and the browser's own digest is
// asynchronous where the protocol needs one at once. The desktop and the service use libcrypto.
#include <array>
#include <cstdint>

#include "common/sha1.h"

namespace codeswap {

namespace {

// n must stay within 1 to 31: a shift by 32 is undefined. The calls here pass 1, 5 and 30.
uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void sha1_block(std::array<uint32_t, 5>& h, const unsigned char* block) {
  uint32_t w[80];
  // Bytes join high first whatever the machine's own order; unsigned input keeps bytes above 0x7f
  // from sign-extending into the others.
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
           uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
  for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    if (i < 20)
      f = (b & c) | (~b & d), k = 0x5A827999;
    else if (i < 40)
      f = b ^ c ^ d, k = 0x6ED9EBA1;
    else if (i < 60)
      f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
    else
      f = b ^ c ^ d, k = 0xCA62C1D6;
    const uint32_t t = rotl(a, 5) + f + e + k + w[i];
    // Shifted from the last variable back, so each takes its neighbour's old value; t already
    // holds the old e.
    e = d, d = c, c = rotl(b, 30), b = a, a = t;
  }
  // Added to the incoming state, not replacing it, so each block's result depends on all blocks
  // before it.
  h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
}

}  // namespace

std::string sha1_hex(std::string_view text) {
  std::array<uint32_t, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string padded(text);
  // Widened before multiplying, so a 32-bit size_t cannot overflow.
  const uint64_t bits = uint64_t(text.size()) * 8;
  // The marker is added even when the text fills a block: 55 bytes pad to 64, but 56 pad to 128.
  padded.push_back(char(0x80));
  while (padded.size() % 64 != 56) padded.push_back('\0');
  for (int i = 7; i >= 0; --i) padded.push_back(char(bits >> (8 * i)));
  for (size_t at = 0; at < padded.size(); at += 64)
    sha1_block(h, reinterpret_cast<const unsigned char*>(padded.data()) + at);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // Going from the top four bits down keeps leading zeros, so the result is always 40 digits.
  for (uint32_t word : h)
    for (int shift = 28; shift >= 0; shift -= 4) hex.push_back(kHex[(word >> shift) & 0xf]);
  return hex;
}

}  // namespace codeswap
