#include <emscripten.h>

#include "platform/render/late_faces.h"

namespace platform {

// What became of the CJK face: the page's answers arrive here.
struct CjkFace {
  bool asked = false;                // a fetch is on its way, or it came
  std::vector<std::string> arrived;  // the files the page wrote, until the metrics take them
};

CjkFace& cjk_face() {
  static CjkFace face;
  return face;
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
// its path over, or says that it failed; false when the page names none.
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
  }).catch((e) => {
    console.warn("cannot fetch the CJK face " + url + ": " + e);
    Module.ccall("codeswap_face_failed", null, [], []);
  });
  return 1;
});
// clang-format on

class WebLateFaces final : public LateFaces {
 public:
  // After a failed fetch the next text that needs the face asks again (a phone's network comes
  // and goes); texts already drawn ask no more, so a page without a network does not keep
  // asking.
  void wanted(char32_t c) override {
    if (cjk_face().asked || !is_cjk(c)) return;
    cjk_face().asked = fetch_cjk_face() != 0;
  }
  std::vector<std::string> take_arrived() override {
    std::vector<std::string> files;
    files.swap(cjk_face().arrived);
    return files;
  }
};

}  // namespace

std::unique_ptr<LateFaces> make_late_faces() { return std::make_unique<WebLateFaces>(); }

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void codeswap_face_arrived(const char* path) {
  platform::cjk_face().arrived.emplace_back(path);
}

extern "C" EMSCRIPTEN_KEEPALIVE void codeswap_face_failed() { platform::cjk_face().asked = false; }
