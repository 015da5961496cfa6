#include "service/text/form_body.h"

#include <algorithm>

#include "service/text/utf8_text.h"

namespace codeswap {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A plain loop: find_first_of calls memchr once per byte of the text.
bool is_plain(std::string_view text) {
  for (const char c : text) {
    if (c == '%' || c == '+') return false;
  }
  return true;
}

// Percent-escapes and '+' for a space, then a UTF-8 check of the bytes that result (which a
// plain component of an all-ASCII body needs not).
std::optional<std::string> decode_component(std::string_view text, bool ascii_body = false) {
  // Most components hold neither, and go over as they are.
  if (is_plain(text)) {
    if (!ascii_body && !is_valid_utf8(text)) return std::nullopt;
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

using Pairs = std::vector<std::pair<std::string, std::string>>;

bool has_repeated_name(const Pairs& pairs) {
  // A body of the app's holds a dozen pairs: comparing each with each is quickest. A body of
  // thousands is sorted, so that it cannot cost the square of its size.
  constexpr std::size_t kFewPairs = 32;
  if (pairs.size() <= kFewPairs) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      for (std::size_t k = i + 1; k < pairs.size(); ++k) {
        if (pairs[i].first == pairs[k].first) return true;
      }
    }
    return false;
  }
  std::vector<std::string_view> names;
  names.reserve(pairs.size());
  for (const auto& pair : pairs) names.push_back(pair.first);
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) != names.end();
}

}  // namespace

std::optional<FormBody> FormBody::decode(std::string_view body) {
  FormBody form;
  if (body.empty()) return form;
  form.pairs_.reserve(static_cast<std::size_t>(std::count(body.begin(), body.end(), '&')) + 1);
  // The app's bodies are ASCII: one check of the whole body spares one for each component.
  const bool ascii = is_ascii(body);
  std::size_t start = 0;
  while (start <= body.size()) {
    auto end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    auto name = decode_component(pair.substr(0, equals), ascii);
    auto value = decode_component(pair.substr(equals + 1), ascii);
    if (!name || !value || name->empty()) return std::nullopt;
    form.pairs_.emplace_back(std::move(*name), std::move(*value));
    start = end + 1;
  }
  if (has_repeated_name(form.pairs_)) return std::nullopt;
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
  for (const auto& pair : pairs_) {
    if (pair.first == name) return &pair.second;
  }
  return nullptr;
}

}  // namespace codeswap
