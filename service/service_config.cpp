/*
 * Fills in the settings left empty and keeps the given ones, except that the public URL loses its
 * trailing slashes, however many there are.
 */
#include "service/service_config.h"

#include <filesystem>

namespace codeswap {

void resolve_service_paths(ServiceConfig& config) {
  const std::filesystem::path data_dir(config.data_dir);
  if (config.db_path.empty()) config.db_path = (data_dir / "codeswap.db").string();
  if (config.mail_outbox.empty()) config.mail_outbox = (data_dir / "outbox").string();
  if (config.public_url.empty()) config.public_url = "http://" + config.listen;
  while (!config.public_url.empty() && config.public_url.back() == '/') {
    config.public_url.pop_back();
  }
}

}  // namespace codeswap
