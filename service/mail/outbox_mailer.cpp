#include "service/mail/outbox_mailer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "service/secret_token.h"
#include "service/utc_time.h"

namespace codeswap {

namespace {

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::string file_stem(std::int64_t date) {
  return utc_time_text(date, "%Y%m%dT%H%M%SZ") + "-" + random_hex(6);
}

}  // namespace

bool OutboxMailer::send(const MailMessage& message) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder_, error);
  const fs::path final_path = fs::path(folder_) / (file_stem(message.date) + ".eml");
  std::string temporary_name(1, '.');
  temporary_name.append(final_path.filename().string()).append(".tmp");
  const fs::path temporary = fs::path(folder_) / temporary_name;
  // Written beside its final name and renamed, so a reader never sees half a mail.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    log_.line("mail: cannot write to " + folder_ + ": " + std::strerror(errno));
    return false;
  }
  const bool written = write_all(fd, message.to_rfc5322()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), final_path.c_str()) != 0) {
    log_.line("mail: cannot write " + final_path.string() + ": " + std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  log_.line("mail: for " + message.to + " written to " + final_path.string());
  return true;
}

}  // namespace codeswap
