#include "service/text/form_body.h"

#include "service/text/utf8_text.h"

namespace codeswap {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_plain(std::string_view text) { return text.find_first_of("%+") == std::string_view::npos; }

// Percent-escapes and '+' for a space, then a UTF-8 check of the bytes that result.
std::optional<std::string> decode_component(std::string_view text) {
  // Most components hold neither, and go over as they are.
  if (is_plain(text)) {
    if (!is_valid_utf8(text)) return std::nullopt;
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  if (!is_valid_utf8(out)) return std::nullopt;
  return out;
}

bool same_decoded(std::string_view component, std::string_view text) {
  if (is_plain(component)) return component == text;
  return decode_component(component) == text;
}

}  // namespace

std::optional<FormBody> FormBody::decode(std::string_view body) {
  FormBody form;
  if (body.empty()) return form;
  std::size_t start = 0;
  while (start <= body.size()) {
    auto end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    auto name = decode_component(pair.substr(0, equals));
    auto value = decode_component(pair.substr(equals + 1));
    if (!name || !value || name->empty()) return std::nullopt;
    if (!form.pairs_.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
    start = end + 1;
  }
  return form;
}

bool FormBody::has_pair(std::string_view body, std::string_view name, std::string_view value) {
  for (std::size_t start = 0; start < body.size();) {
    auto end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    const auto equals = pair.find('=');
    if (equals != std::string_view::npos && same_decoded(pair.substr(0, equals), name) &&
        same_decoded(pair.substr(equals + 1), value)) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

const std::string* FormBody::find(std::string_view name) const {
  const auto it = pairs_.find(name);
  return it == pairs_.end() ? nullptr : &it->second;
}

}  // namespace codeswap
