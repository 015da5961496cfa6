/*
 * Chooses a content coding from an Accept-Encoding field and makes the compressed bytes. Both
 * questions about the field go through one parser, which reduces it to a weight for gzip and one
 * for brotli, where 0 means not acceptable. The two compressors work on a whole body in one call
 * and throw std::runtime_error when the library reports failure.
 */
#include "service/http/content_coding.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <stdexcept>

#include "service/http/field_spaces.h"

namespace codeswap {

namespace {

// Made once per kept reply and sent many times: a middle level costs little more to make
// than the fastest and keeps most of the best one's gain.
constexpr int kGzipLevel = 6;
constexpr int kBrotliQuality = 5;

// A weight "0", "0.5", "1", "1.000"; anything else counts as 1, as if none were given.
double weight_of(std::string_view value) {
  // Only the first character is tested here, so "0.85" starts at 0 and gains 8 * 0.1 and 5 * 0.01
  // below. The loop stops after three decimals or at the first non-digit, and "1.5" is cut back to
  // 1 at the end.
  if (value.empty() || (value[0] != '0' && value[0] != '1')) return 1;
  double weight = value[0] - '0';
  if (value.size() > 1 && value[1] == '.') {
    double scale = 0.1;
    for (std::size_t i = 2; i < value.size() && i < 5; ++i) {
      if (value[i] < '0' || value[i] > '9') break;
      weight += (value[i] - '0') * scale;
      scale /= 10;
    }
  }
  return weight > 1 ? 1 : weight;
}

struct Weights {
  double gzip = 0, brotli = 0;  // 0: not acceptable
};

Weights weights_of(std::string_view accept_encoding) {
  // -1 keeps "not named" apart from an explicit weight of 0, which "*" must not override:
  // "gzip;q=0, *" gives gzip 0 and brotli 1.
  double gzip = -1, brotli = -1, any = -1;  // -1: not named
  while (!accept_encoding.empty()) {
    const auto comma = accept_encoding.find(',');
    std::string_view item = accept_encoding.substr(0, comma);
    accept_encoding =
        comma == std::string_view::npos ? std::string_view() : accept_encoding.substr(comma + 1);
    auto semicolon = item.find(';');
    const std::string_view name = without_field_spaces(item.substr(0, semicolon));
    double weight = 1;
    // Each round drops the text up to the semicolon and finds the next one in what remains, so the
    // position is always relative to the shortened item. The last parameter runs to the item's
    // end, because substr accepts npos as a length.
    while (semicolon != std::string_view::npos) {
      item.remove_prefix(semicolon + 1);
      semicolon = item.find(';');
      const std::string_view parameter = without_field_spaces(item.substr(0, semicolon));
      if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
          parameter[1] == '=') {
        weight = weight_of(without_field_spaces(parameter.substr(2)));
      }
    }
    if (same_without_case(name, "gzip") || same_without_case(name, "x-gzip")) gzip = weight;
    if (same_without_case(name, "br")) brotli = weight;
    if (name == "*") any = weight;
  }
  if (gzip < 0) gzip = any < 0 ? 0 : any;
  if (brotli < 0) brotli = any < 0 ? 0 : any;
  return Weights{gzip, brotli};
}

}  // namespace

ContentCoding preferred_coding(std::string_view accept_encoding) {
  const Weights w = weights_of(accept_encoding);
  // "gzip, br" gives both weight 1 and picks brotli, while "gzip, br;q=0.5" picks gzip.
  if (w.brotli > 0 && w.brotli >= w.gzip) return ContentCoding::Brotli;
  if (w.gzip > 0) return ContentCoding::Gzip;
  return ContentCoding::Identity;
}

bool accepts_coding(std::string_view accept_encoding, ContentCoding coding) {
  const Weights w = weights_of(accept_encoding);
  switch (coding) {
    case ContentCoding::Gzip:
      return w.gzip > 0;
    case ContentCoding::Brotli:
      return w.brotli > 0;
    case ContentCoding::Identity:
      return true;
  }
  return true;
}

std::string_view coding_name(ContentCoding coding) {
  switch (coding) {
    case ContentCoding::Gzip:
      return "gzip";
    case ContentCoding::Brotli:
      return "br";
    case ContentCoding::Identity:
      break;
  }
  return "";
}

std::string gzip_compressed(std::string_view bytes) {
  z_stream stream{};
  // 16 over the window bits asks zlib for a gzip wrapper instead of a zlib one.
  if (deflateInit2(&stream, kGzipLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip: cannot start");
  }
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
  // without a loop to grow the buffer.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  // The length is read before deflateEnd, and deflateEnd runs before the result is tested so that
  // the throw does not leak zlib's state.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("gzip: cannot compress");
  return out;
}

std::string brotli_compressed(std::string_view bytes) {
  // This variable serves both ways: it tells the encoder the buffer's capacity and comes back as
  // the number of bytes written, to which the string is then cut.
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli: cannot compress");
  }
  out.resize(size);
  return out;
}

}  // namespace codeswap
