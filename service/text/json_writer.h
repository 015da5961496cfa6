#pragma once
// Writes JSON text straight into a string. The two replies the app asks for most (the catalogue
// and the codes of a game) are built with it: a tree of JSON values costs more than the rest
// of the request together.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codeswap {

class JsonWriter {
 public:
  JsonWriter& begin_object();
  JsonWriter& end_object();
  JsonWriter& begin_array();
  JsonWriter& end_array();
  // The member name of the value that follows, inside an object.
  JsonWriter& key(std::string_view name);
  // Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes.
  JsonWriter& string(std::string_view text);
  JsonWriter& number(std::int64_t value);
  // key() followed by the value.
  JsonWriter& member(std::string_view name, std::string_view text) {
    return key(name).string(text);
  }
  JsonWriter& member(std::string_view name, std::int64_t value) { return key(name).number(value); }

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void before_value();
  void append_string(std::string_view text);

  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written in it yet
  bool after_key_ = false;
};

}  // namespace codeswap
