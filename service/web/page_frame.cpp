#include "service/web/page_frame.h"

#include "service/web/html_escape.h"
#include "service/web/web_assets.h"

namespace codeswap {

namespace {

std::string meta_tags(std::string_view title, const PageMeta& meta) {
  const std::string description = html_escape(meta.description);
  std::string tags = "<meta name=\"description\" content=\"" + description + "\">";
  if (!meta.indexed) tags += "<meta name=\"robots\" content=\"noindex\">";
  if (!meta.canonical_url.empty()) {
    tags += "<link rel=\"canonical\" href=\"" + html_escape(meta.canonical_url) + "\">";
  }
  tags +=
      "<meta property=\"og:type\" content=\"website\">"
      "<meta property=\"og:site_name\" content=\"codeswap\">"
      "<meta property=\"og:title\" content=\"" +
      html_escape(title) + "\"><meta property=\"og:description\" content=\"" + description + "\">";
  if (!meta.canonical_url.empty()) {
    tags += "<meta property=\"og:url\" content=\"" + html_escape(meta.canonical_url) + "\">";
  }
  if (!meta.image_url.empty()) {
    tags += "<meta property=\"og:image\" content=\"" + html_escape(meta.image_url) +
            "\"><meta property=\"og:image:type\" content=\"image/png\">"
            "<meta property=\"og:image:width\" content=\"512\">"
            "<meta property=\"og:image:height\" content=\"512\">"
            "<meta property=\"og:image:alt\" content=\"The codeswap logo\">";
  }
  tags += "<meta name=\"twitter:card\" content=\"summary\">";
  return tags;
}

}  // namespace

std::string page_frame(std::string_view title, std::string_view content, PageScript script) {
  return page_frame(title, content, script, PageMeta{});
}

std::string page_frame(std::string_view title, std::string_view content, PageScript script,
                       const PageMeta& meta) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<meta name=\"color-scheme\" content=\"dark\"><title>";
  page += html_escape(title);
  page += " \xc2\xb7 codeswap</title>";
  if (!meta.description.empty()) page += meta_tags(title, meta);
  page += "<link rel=\"stylesheet\" href=\"";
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
  page += "\" alt=\"\" width=\"29\" height=\"29\">codeswap</a></header>\n<main>";
  page += content;
  page += "</main></body></html>\n";
  return page;
}

}  // namespace codeswap
