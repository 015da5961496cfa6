#pragma once
// The frame every HTML page of the service shares: head, stylesheet, icon, the bar that leads
// back to the catalogue, and the page's own content in <main>.

#include <string>
#include <string_view>

namespace codeswap {

enum class PageScript { None, Linked };

// What a public page tells search engines and link previews about itself. Addresses are
// absolute: previews are read far from the service.
struct PageMeta {
  std::string description;    // plain text
  std::string canonical_url;  // the one address of the page; "" for a page that has none
  std::string image_url;      // the round logo as PNG
  bool indexed = true;        // false: search engines are asked to leave the page out
};

// `title` is plain text; `content` is HTML, already escaped where it holds store text.
std::string page_frame(std::string_view title, std::string_view content, PageScript script);
std::string page_frame(std::string_view title, std::string_view content, PageScript script,
                       const PageMeta& meta);

}  // namespace codeswap
