#pragma once
// Reads the catalogue file: a JSON object whose "entries" array lists the rows in display order,
// each {"id", "name", "kind", "url", "noreciprocal", "nouniversal"}; "id" 0 is a promotional
// entry, which needs a "url".

#include <string>
#include <vector>

#include "service/catalogue_entry.h"

namespace codeswap {

struct CatalogueFile {
  std::vector<CatalogueEntry> entries;
  std::string error;  // empty when the file was read and every entry is sound

  static CatalogueFile read(const std::string& path);
  static CatalogueFile parse(const std::string& text);
};

}  // namespace codeswap
