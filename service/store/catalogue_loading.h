#pragma once
// Loading a catalogue file into the store, as the service does at start and an operator does
// while it runs: the games and promotions first, then the demo codes of the games.

#include <cstdint>

#include "service/store/catalogue_file.h"
#include "service/store/catalogue_store.h"
#include "service/store/code_store.h"

namespace codeswap {

struct CatalogueLoad {
  CatalogueChanges changes;
  CodeStore::DemoPlacement demo;
};

// `file` must have been read without error.
CatalogueLoad load_catalogue(CatalogueStore& catalogue, CodeStore& codes, const CatalogueFile& file,
                             std::int64_t now);

}  // namespace codeswap
