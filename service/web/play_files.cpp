/*
 * Loads the files of a built web app into a map at construction and answers requests from it.
 * answer() looks up the requested name, picks the best coding the browser takes, sets caching
 * headers that differ between the page and its assets, and leaves revalidation to
 * conditional_reply. Small files are answered from memory; for large ones the map keeps only the
 * path, tag and flags, and bytes() reads them for each request. The map is not changed after
 * construction, so a new file is served only after a restart.
 */
#include "service/web/play_files.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/sha1.h"
#include "service/http/content_coding.h"
#include "service/web/web_reply.h"

namespace codeswap {

namespace {

// The app's own scripts and its WebAssembly, nothing from elsewhere, and no inline script.
constexpr const char* kAppPolicy =
    "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
    "img-src 'self' data: blob:; connect-src 'self'; media-src 'self' blob:; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";
constexpr const char* kPage = "index.html";

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string_view PlayFiles::content_type(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".ttc", "font/collection"},
  }};
  for (const auto& [end, type] : kTypes)
    if (ends_with(name, end)) return type;
  // Sent together with nosniff, so a browser does not guess a type for an ending that is not in
  // the table.
  return "application/octet-stream";
}

// Looks at the folder's own entries only; subfolders are skipped, so a served name never holds a
// slash.
PlayFiles::PlayFiles(const std::string& folder, std::size_t kept_bytes) {
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    // Compressed copies get no name of their own; they are read below, with the plain file they
    // belong to.
    if (ends_with(name, ".gz") || ends_with(name, ".br")) continue;
    File file;
    file.plain = read_file(entry.path());
    const auto copy = [&](const char* ending) {
      const std::filesystem::path path = entry.path().string() + ending;
      // A missing copy reads as an empty string, which leaves its flag false.
      return std::filesystem::exists(path, error) ? read_file(path) : std::string();
    };
    file.gzip = copy(".gz");
    file.brotli = copy(".br");
    // Set before the bytes may be dropped below, since answer() picks the coding by these flags
    // for files on the disk too.
    file.has_gzip = !file.gzip.empty();
    file.has_brotli = !file.brotli.empty();
    // Hashes the plain bytes while they are still in memory, so a file left on the disk has a tag
    // as well.
    file.etag = sha1_hex(file.plain).substr(0, 20);
    // The three forms count together: under the default of 4 MiB, 3 MiB plain with 0.8 MiB gzip
    // and 0.6 MiB brotli makes 4.4 MiB and stays on the disk.
    if (file.plain.size() + file.gzip.size() + file.brotli.size() > kept_bytes) {
      file.on_disk = entry.path();
      file.plain = file.gzip = file.brotli = std::string();
    }
    files_.emplace(name, std::move(file));
  }
}

// An empty on_disk means the bytes are in memory. Otherwise the path is built from the stored one
// plus the ending, never from the request.
std::optional<std::string> PlayFiles::bytes(const File& file, const char* ending) {
  const std::string_view form = ending;
  if (file.on_disk.empty())
    return form == ".br" ? file.brotli : form == ".gz" ? file.gzip : file.plain;
  const std::filesystem::path path = file.on_disk.string() + ending;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return read_file(path);
}

std::optional<ServiceReply> PlayFiles::answer(const HttpRequest& request) const {
  std::string_view path = request.path;
  // Matches "/play" itself and what lies below "/play/", but not "/playground". Nothing means that
  // the path is not ours, while a wrong method or an unknown name below is ours and gets a
  // refusal.
  if (path != "/play" && path.substr(0, 6) != "/play/") return std::nullopt;
  if (request.method != "GET" && request.method != "HEAD")
    return ServiceReply::refusal(405, "use GET");
  // The page's own address ends in a slash, so the files it names resolve below /play/.
  if (path == "/play") {
    // refusal() serves only to build the reply here; the status and the Location header make it a
    // redirect.
    ServiceReply reply = ServiceReply::refusal(308, "moved");
    reply.headers.emplace_back("Location", "/play/");
    return reply;
  }
  std::string_view name = path.substr(6);
  if (name.empty()) name = kPage;
  // Only the names the folder held at start: no path below it, nothing else on the disk.
  const auto it = files_.find(name);
  if (it == files_.end()) return ServiceReply::refusal(404, "not found");
  const File& file = it->second;

  ServiceReply reply;
  reply.content_type = std::string(content_type(name));
  const bool page = name == kPage;
  reply.headers = {{"X-Content-Type-Options", "nosniff"},
                   {"Referrer-Policy", "no-referrer"},
                   {"Vary", "Accept-Encoding"}};
  if (page) {
    reply.headers.emplace_back("Content-Security-Policy", kAppPolicy);
    reply.headers.emplace_back("Cache-Control", "no-cache");
  } else {
    // A browser will not ask again for a year, so changed content needs a changed name.
    reply.headers.emplace_back("Cache-Control", "public, max-age=31536000, immutable");
  }
  const char* ending = "";
  // Brotli goes first when the browser takes both. The ending chosen here must match the
  // Content-Encoding header, because bytes() reads that form.
  if (file.has_brotli && accepts_coding(request.accept_encoding, ContentCoding::Brotli)) {
    ending = ".br";
    reply.headers.emplace_back("Content-Encoding", "br");
    // Each coding has different bytes under the same address, so each needs its own tag; a shared
    // one could confirm a cached copy of another form.
    reply.headers.emplace_back("ETag", "\"" + file.etag + "-br\"");
  } else if (file.has_gzip && accepts_coding(request.accept_encoding, ContentCoding::Gzip)) {
    ending = ".gz";
    reply.headers.emplace_back("Content-Encoding", "gzip");
    reply.headers.emplace_back("ETag", "\"" + file.etag + "-gz\"");
  } else {
    reply.headers.emplace_back("ETag", "\"" + file.etag + "\"");
  }
  // A file that stays on the disk and was removed since (a build staged over this one).
  std::optional<std::string> body = bytes(file, ending);
  if (!body) return ServiceReply::refusal(404, "not found");
  reply.body = std::move(*body);
  return conditional_reply(std::move(reply), request.if_none_match);
}

// Goes two levels up from the running program: a program in /usr/local/bin gives
// /usr/local/share/codeswap-service/play. The folder counts only if it holds the page, and any
// failure gives an empty string, which PlayFiles takes as nothing to serve.
std::string installed_play_dir() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path dir =
      program.parent_path().parent_path() / "share" / "codeswap-service" / "play";
  return std::filesystem::exists(dir / kPage, error) ? dir.string() : std::string();
}

}  // namespace codeswap
