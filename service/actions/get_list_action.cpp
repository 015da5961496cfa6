#include "service/actions/get_list_action.h"

#include "service/text/json_writer.h"

namespace codeswap {

namespace {

// The reply up to the end of "data", written once per change of the catalogue.
std::string write_rows(const std::vector<CatalogueEntry>& rows) {
  JsonWriter json;
  json.begin_object().key("data").begin_array();
  for (const auto& entry : rows) {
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
  return json.take();
}

}  // namespace

ServiceReply get_list_action(ServiceContext& context, const ActionRequest& request) {
  const std::shared_ptr<const std::string> rows = context.catalogue.written(&write_rows);
  // The whole reply, and its compressed forms, stand as long as the written rows do.
  const KeptReply& kept = context.kept_replies.find_or_make(KeptReplies::kGetList, rows, {}, [&] {
    ServiceReply reply;
    reply.body = *rows;
    if (!context.config.notice.empty()) {
      JsonWriter notice;
      notice.begin_object().member("update", 1).member("miss", context.config.notice).end_object();
      // The notice's members follow the rows inside the same object.
      reply.body.push_back(',');
      reply.body.append(notice.text(), 1, std::string::npos);
    } else {
      reply.body.push_back('}');
    }
    return reply;
  });
  return kept.answer(request.accept_encoding, {});
}

}  // namespace codeswap
