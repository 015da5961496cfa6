/*
 * Both decoders take the whole input at once and collect the output in 16 KiB chunks until the
 * library stops asking for room. A result counts only if the stream reached its end and used up
 * every input byte.
 */
#include <brotli/decode.h>
#include <zlib.h>

#include "tests/service/http/decoded_body.h"

namespace codeswap {

std::string gunzipped(std::string_view bytes) {
  z_stream stream{};
  // 15 is the largest window, and adding 16 makes zlib accept a gzip header only.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return "<not gzip>";
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  int result = Z_OK;
  // Truncated input ends the loop as well: with nothing left to read, inflate returns Z_BUF_ERROR.
  while (result == Z_OK) {
    char chunk[16384];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - stream.avail_out);
  }
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return whole ? out : "<not gzip>";
}

std::string unbrotlied(std::string_view bytes) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  std::size_t in_left = bytes.size();
  const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::string out;
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::uint8_t chunk[16384];
    std::size_t out_left = sizeof chunk;
    std::uint8_t* next = chunk;
    // The call moves `in` and `in_left` forward, so the next round continues where this one
    // stopped.
    result = BrotliDecoderDecompressStream(state, &in_left, &in, &out_left, &next, nullptr);
    out.append(reinterpret_cast<char*>(chunk), sizeof chunk - out_left);
  }
  BrotliDecoderDestroyInstance(state);
  return result == BROTLI_DECODER_RESULT_SUCCESS && in_left == 0 ? out : "<not brotli>";
}

}  // namespace codeswap
