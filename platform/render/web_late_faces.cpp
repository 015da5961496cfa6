#include <emscripten.h>

#include <array>
#include <string>

#include "platform/render/late_faces.h"

namespace platform {

namespace {

// Han, kana, Hangul, Bopomofo, CJK punctuation and full-width forms.
bool is_cjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Pictographs, flags and the symbols and dingbats that have emoji forms.
bool is_emoji(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
         (c >= 0x2B00 && c <= 0x2BFF);
}

// A face the page's server offers under its key in Module.codeswapLateFaces, and what became of
// it: the page's answers arrive here.
struct LateFace {
  const char* key;
  bool (*serves)(char32_t);
  bool asked = false;  // a fetch is on its way, or it came
};

std::array<LateFace, 2>& late_faces() {
  static std::array<LateFace, 2> faces{{{"cjk", is_cjk}, {"emoji", is_emoji}}};
  return faces;
}

// The files the page wrote, until the metrics take them.
std::vector<std::string>& arrived_faces() {
  static std::vector<std::string> files;
  return files;
}

// Fetches the face the page names under `key` into the file system, then hands its path over,
// or says that it failed; false when the page names none.
// clang-format off
EM_JS(int, fetch_late_face, (const char* key_text), {
  const key = UTF8ToString(key_text);
  const url = (Module.codeswapLateFaces || {})[key];
  if (!url) return 0;
  fetch(url).then((reply) => {
    if (!reply.ok) throw new Error("HTTP " + reply.status);
    return reply.arrayBuffer();
  }).then((bytes) => {
    const path = "/late-fonts/" + url.split("/").pop();
    if (!FS.analyzePath("/late-fonts").exists) FS.mkdir("/late-fonts");
    FS.writeFile(path, new Uint8Array(bytes), {canOwn: true});  // up to 20 MB: not copied
    Module.ccall("codeswap_face_arrived", null, ["string"], [path]);
  }).catch((e) => {
    console.warn("cannot fetch the " + key + " face " + url + ": " + e);
    Module.ccall("codeswap_face_failed", null, ["string"], [key]);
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
    for (LateFace& face : late_faces()) {
      if (!face.asked && face.serves(c)) face.asked = fetch_late_face(face.key) != 0;
    }
  }
  std::vector<std::string> take_arrived() override {
    std::vector<std::string> files;
    files.swap(arrived_faces());
    return files;
  }
};

}  // namespace

std::unique_ptr<LateFaces> make_late_faces() { return std::make_unique<WebLateFaces>(); }

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void codeswap_face_arrived(const char* path) {
  platform::arrived_faces().emplace_back(path);
}

extern "C" EMSCRIPTEN_KEEPALIVE void codeswap_face_failed(const char* key) {
  for (platform::LateFace& face : platform::late_faces()) {
    if (std::string(face.key) == key) face.asked = false;
  }
}
