#pragma once
// The frame every HTML page of the service shares: head, stylesheet, icon, the bar that leads
// back to the catalogue, and the page's own content in <main>.

#include <string>
#include <string_view>

namespace codeswap {

enum class PageScript { None, Linked };

// `title` is plain text; `content` is HTML, already escaped where it holds store text.
std::string page_frame(std::string_view title, std::string_view content, PageScript script);

}  // namespace codeswap
