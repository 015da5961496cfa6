#include "app/search_match.h"

#include "common/search_fold.h"

namespace codeswap {

bool search_matches(std::string_view name, std::string_view search) {
  // Folded as the service's web pages fold, so a search finds the same games in both.
  return search_fold(name).find(search_fold(search)) != std::string::npos;
}

}  // namespace codeswap
