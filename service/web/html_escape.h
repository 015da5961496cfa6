#pragma once
// Text from the store (game names, kinds, codes, URLs) goes into pages only through here, so a
// name like "<script>" shows as that text and can never end an attribute or open a tag.

#include <string>
#include <string_view>

namespace codeswap {

// The text with & < > " ' written as character references: safe in element content and in
// quoted attribute values.
std::string html_escape(std::string_view text);

}  // namespace codeswap
