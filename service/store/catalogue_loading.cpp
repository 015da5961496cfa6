#include "service/store/catalogue_loading.h"

namespace codeswap {

CatalogueLoad load_catalogue(CatalogueStore& catalogue, CodeStore& codes, const CatalogueFile& file,
                             std::int64_t now) {
  CatalogueLoad load;
  load.changes = catalogue.replace(file.entries);
  load.demo = codes.place_demo_codes(file.demo_codes, now);
  return load;
}

}  // namespace codeswap
