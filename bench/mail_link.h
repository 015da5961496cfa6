#pragma once
// Follows the validation link of the newest mail to `email` in a service's outbox, as the
// player does from their mail, and drops the mail.

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace codeswap {

inline void follow_mail_link(int port, const std::filesystem::path& outbox,
                             const std::string& email) {
  for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
    std::ifstream in(entry.path());
    const std::string mail((std::istreambuf_iterator<char>(in)), {});
    if (mail.find("To: " + email + "\r\n") == std::string::npos) continue;
    const auto start = mail.find("/validate?token=") + 16;
    httplib::Client("127.0.0.1", port)
        .Post("/validate", "token=" + mail.substr(start, mail.find("\r\n", start) - start),
              "application/x-www-form-urlencoded");
    std::filesystem::remove(entry.path());
    return;
  }
}

}  // namespace codeswap
