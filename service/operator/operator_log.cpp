#include "service/operator/operator_log.h"

#include <pwd.h>
#include <unistd.h>

namespace codeswap {

namespace {

// The login the command runs under; its number when the system has no name for it.
std::string operator_name() {
  const uid_t uid = geteuid();
  if (const passwd* user = getpwuid(uid); user && user->pw_name && *user->pw_name) {
    return user->pw_name;
  }
  return std::to_string(uid);
}

}  // namespace

OperatorLog::OperatorLog(std::ostream* out) : log_(out), who_("operator:" + operator_name()) {}

void OperatorLog::change(const std::string& method, const std::string& path, int status,
                         std::int64_t rows) {
  log_.line(who_ + " " + method + " " + path + " " + std::to_string(status) + " " +
            std::to_string(rows));
}

}  // namespace codeswap
