#include <emscripten.h>

#include "platform/render/late_faces.h"

namespace platform {

// The files the page wrote, until the metrics take them.
std::vector<std::string>& arrived_faces() {
  static std::vector<std::string> files;
  return files;
}

namespace {

// Han, kana, Hangul, Bopomofo, CJK punctuation and full-width forms: what the CJK face serves.
bool is_cjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Fetches the face the page names (Module.codeswapCjkFace) into the file system, then hands
// its path over; false when the page names none.
// clang-format off
EM_JS(int, fetch_cjk_face, (), {
  const url = Module.codeswapCjkFace;
  if (!url) return 0;
  fetch(url).then((reply) => {
    if (!reply.ok) throw new Error("HTTP " + reply.status);
    return reply.arrayBuffer();
  }).then((bytes) => {
    const path = "/late-fonts/" + url.split("/").pop();
    if (!FS.analyzePath("/late-fonts").exists) FS.mkdir("/late-fonts");
    FS.writeFile(path, new Uint8Array(bytes), {canOwn: true});  // some 20 MB: not copied
    Module.ccall("codeswap_face_arrived", null, ["string"], [path]);
  }).catch((e) => console.warn("cannot fetch the CJK face " + url + ": " + e));
  return 1;
});
// clang-format on

class WebLateFaces final : public LateFaces {
 public:
  void wanted(char32_t c) override {
    if (asked_ || !is_cjk(c)) return;
    asked_ = true;
    fetch_cjk_face();
  }
  std::vector<std::string> take_arrived() override {
    std::vector<std::string> files;
    files.swap(arrived_faces());
    return files;
  }

 private:
  bool asked_ = false;  // once only, whether it came or not
};

}  // namespace

std::unique_ptr<LateFaces> make_late_faces() { return std::make_unique<WebLateFaces>(); }

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void codeswap_face_arrived(const char* path) {
  platform::arrived_faces().emplace_back(path);
}
