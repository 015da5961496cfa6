/*
 * Folds a name into its search key with one utf8proc call and copies the result out of the buffer
 * the library allocates.
 */
#include "common/search_fold.h"

#include <utf8proc.h>

#include <cstdlib>

namespace codeswap {

std::string search_fold(std::string_view utf8) {
  utf8proc_uint8_t* folded = nullptr;
  // STRIPMARK is rejected as an invalid option unless COMPOSE or DECOMPOSE accompanies it.
  const auto options =
      static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPAT | UTF8PROC_COMPOSE |
                                     UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK);
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &folded, options);
  std::string out;
  // Negative lengths are error codes; they and zero leave the key empty.
  if (length > 0)
    out.assign(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
  std::free(folded);  // also after an error, should one leave a buffer behind
  return out;
}

}  // namespace codeswap
