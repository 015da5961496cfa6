/*
 * Builds the JSON object for one code, with the mark written as the number 1 or 0, and hands back
 * the finished text.
 */
#include "service/store/listed_code_json.h"

#include "service/text/json_writer.h"

namespace codeswap {

std::string listed_code_json(const CodeStore::ListedCode& code, bool eachother) {
  JsonWriter json;
  json.begin_object();
  json.member("idgame", code.game_id);
  json.member("idd", code.id);
  json.member("code", code.code);
  json.member("iduser", code.user_id);
  json.member("eachother", eachother ? 1 : 0);
  json.end_object();
  return json.take();
}

}  // namespace codeswap
