#include "service/web/page_frame.h"

#include "service/web/html_escape.h"
#include "service/web/web_assets.h"

namespace codeswap {

std::string page_frame(std::string_view title, std::string_view content, PageScript script) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<meta name=\"color-scheme\" content=\"dark\"><title>";
  page += html_escape(title);
  page += " \xc2\xb7 codeswap</title><link rel=\"stylesheet\" href=\"";
  page += kStylesheetPath;
  page += "\"><link rel=\"icon\" type=\"image/svg+xml\" href=\"";
  page += kIconPath;
  page += "\">";
  if (script == PageScript::Linked) {
    page += "<script src=\"";
    page += kScriptPath;
    page += "\" defer></script>";
  }
  page += "</head>\n<body><header class=\"bar\"><a href=\"/\"><img src=\"";
  page += kIconPath;
  page += "\" alt=\"\">codeswap</a></header>\n<main>";
  page += content;
  page += "</main></body></html>\n";
  return page;
}

}  // namespace codeswap
