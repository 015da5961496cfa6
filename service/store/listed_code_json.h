#pragma once
// One code as ListFriendCodes lists it, written once per change of the game's codes and kept
// with them. The protocol's list and the game's web page both read the codes kept with this
// writer, so that a page shows the codes a player without a pass lists, in the same order.

#include <string>

#include "service/store/code_store.h"

namespace codeswap {

std::string listed_code_json(const CodeStore::ListedCode& code, bool eachother);

}  // namespace codeswap
