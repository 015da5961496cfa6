#pragma once
// A decoded application/x-www-form-urlencoded request body.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codeswap {

class FormBody {
 public:
  // Decodes "name=value&name=value". Nothing for a body that is malformed: a pair without "=",
  // an empty name, a repeated name, a bad percent-escape, or a name or value that is not UTF-8.
  static std::optional<FormBody> decode(std::string_view body);

  // Whether some pair of `body` is `name` with `value`, both decoded, without decoding the rest
  // (a malformed body may still say yes: decode() refuses it later).
  static bool has_pair(std::string_view body, std::string_view name, std::string_view value);

  // The value of `name`, or nothing when the pair is absent.
  const std::string* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // Every pair, in the order of the body.
  const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

 private:
  // A request holds a dozen pairs, looked up a dozen times: a flat list costs one allocation
  // where a tree costs one per pair, and a look-up compares lengths before any bytes.
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace codeswap
