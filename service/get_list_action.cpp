#include "service/get_list_action.h"

namespace codeswap {

ServiceReply get_list_action(ServiceContext& context, const ActionRequest&) {
  nlohmann::json data = nlohmann::json::array();
  for (const auto& entry : context.catalogue.list()) {
    // "idd", "noreciprocal" and "nouniversal" travel back in later requests: always text.
    data.push_back({{"idd", std::to_string(entry.id)},
                    {"game", entry.name},
                    {"keytype", entry.keytype},
                    {"totalcodes", entry.total_codes},
                    {"url", entry.url},
                    {"noreciprocal", entry.noreciprocal},
                    {"nouniversal", entry.nouniversal}});
  }
  nlohmann::json reply = {{"data", std::move(data)}};
  if (!context.config.notice.empty()) {
    reply["update"] = 1;
    reply["miss"] = context.config.notice;
  }
  return ServiceReply::json(reply);
}

}  // namespace codeswap
