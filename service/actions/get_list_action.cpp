#include "service/actions/get_list_action.h"

#include "service/text/json_writer.h"

namespace codeswap {

ServiceReply get_list_action(ServiceContext& context, const ActionRequest&) {
  JsonWriter json;
  json.begin_object().key("data").begin_array();
  // Held for the whole loop: a post may replace the kept rows meanwhile.
  const CatalogueStore::Rows rows = context.catalogue.list();
  for (const auto& entry : *rows) {
    // "idd", "noreciprocal" and "nouniversal" travel back in later requests: always text.
    json.begin_object();
    json.member("idd", std::to_string(entry.id));
    json.member("game", entry.name);
    json.member("keytype", entry.keytype);
    json.member("totalcodes", entry.total_codes);
    json.member("url", entry.url);
    json.member("noreciprocal", entry.noreciprocal);
    json.member("nouniversal", entry.nouniversal);
    json.end_object();
  }
  json.end_array();
  if (!context.config.notice.empty()) {
    json.member("update", 1).member("miss", context.config.notice);
  }
  json.end_object();
  ServiceReply reply;
  reply.body = json.take();
  return reply;
}

}  // namespace codeswap
