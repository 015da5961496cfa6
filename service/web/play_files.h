#pragma once
// The app's browser build, served at /play/: its page, scripts, WebAssembly and preloaded data,
// read once from the folder the build staged. Every file but the page has its content's hash in
// its name and is cached for good; the page is revalidated, so a new build reaches players at
// their next visit. Compressed copies made at build time (".br", ".gz") go to the browsers that
// take them. A large file (the CJK face, fetched by few) is read from the disk when asked
// rather than kept, so that it costs the service no memory between requests.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "service/http/http_exchange.h"
#include "service/http/service_reply.h"

namespace codeswap {

class PlayFiles {
 public:
  // Reads `folder`; a missing or empty folder serves nothing (every /play/ request is a 404).
  // Files whose copies together pass `kept_bytes` stay on the disk.
  explicit PlayFiles(const std::string& folder, std::size_t kept_bytes = 4 << 20);

  bool empty() const { return files_.empty(); }

  // The answer to a GET or HEAD below /play (the path as requested); nothing for other paths.
  std::optional<ServiceReply> answer(const HttpRequest& request) const;

  // The content type the page's files are served with, by their name's ending.
  static std::string_view content_type(std::string_view name);

 private:
  struct File {
    std::string plain, gzip, brotli;  // the compressed copies may be missing
    std::string etag;                 // of the plain bytes; each coding adds its own mark
    std::filesystem::path on_disk;    // set when the bytes are read per request
    bool has_gzip = false, has_brotli = false;
  };
  // The bytes of one form of `file`: ending "", ".gz" or ".br"; nothing when it cannot be read.
  static std::optional<std::string> bytes(const File& file, const char* ending);
  std::map<std::string, File, std::less<>> files_;
};

// Whether an Accept-Encoding field takes `coding` ("gzip", "br"): named, or by "*", with a
// weight other than 0.
bool accepts_encoding(std::string_view accept_encoding, std::string_view coding);

// The folder an installed service serves: PREFIX/share/codeswap-service/play beside PREFIX/bin,
// when the program runs from there; empty otherwise.
std::string installed_play_dir();

}  // namespace codeswap
