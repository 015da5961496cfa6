#pragma once
// Reads the catalogue file: a JSON object whose "entries" array lists the rows in display order,
// each {"id", "name", "kind", "url", "noreciprocal", "nouniversal", "demo_codes"}; "id" 0 is a
// promotional entry, which needs a "url" and has no codes.

#include <string>
#include <vector>

#include "service/store/catalogue_entry.h"
#include "service/store/demo_code.h"

namespace codeswap {

struct CatalogueFile {
  std::vector<CatalogueEntry> entries;
  std::vector<DemoCode> demo_codes;  // in file order, entry by entry
  std::string error;                 // empty when the file was read and every entry is sound

  static CatalogueFile read(const std::string& path);
  static CatalogueFile parse(const std::string& text);
};

}  // namespace codeswap
