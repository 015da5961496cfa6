// The catalogue file: any text is either refused with an error or gives entries the store can
// take as they are (ids in range, texts that are UTF-8, demo codes of listed games).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "service/store/catalogue_file.h"
#include "service/text/field_rules.h"
#include "service/text/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const codeswap::CatalogueFile file = codeswap::CatalogueFile::parse(text);
  if (!file.error.empty()) {
    return 0;
  }
  std::set<std::int64_t> games;
  for (const auto& entry : file.entries) {
    if (entry.id < 0 || entry.id > 9999) std::abort();
    if (entry.id > 0 && !games.insert(entry.id).second) std::abort();
    for (const std::string* field :
         {&entry.name, &entry.keytype, &entry.url, &entry.noreciprocal, &entry.nouniversal}) {
      if (!codeswap::is_valid_utf8(*field)) std::abort();
    }
  }
  for (const auto& demo : file.demo_codes) {
    if (!games.count(demo.game_id) || !codeswap::is_code_text(demo.code)) std::abort();
  }
  return 0;
}
