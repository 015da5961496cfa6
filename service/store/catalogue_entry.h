#pragma once
// One row of the catalogue as the app lists it: a game, or a promotional entry (id 0) that
// only opens its URL.

#include <cstdint>
#include <string>

namespace codeswap {

struct CatalogueEntry {
  std::int64_t id = 0;  // 0: promotional entry, no game
  std::string name;
  std::string keytype;
  std::string url;
  std::string noreciprocal = "0";  // "1": codes of this game are never marked "eachother"
  std::string nouniversal = "0";
  std::int64_t total_codes = 0;  // filled when the catalogue is read for a reply
};

}  // namespace codeswap
