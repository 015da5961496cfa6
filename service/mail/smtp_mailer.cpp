#include "service/mail/smtp_mailer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace codeswap {

namespace {

struct Upload {
  const std::string* text;
  std::size_t offset = 0;
};

std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t room = size * count;
  const std::size_t left = upload->text->size() - upload->offset;
  const std::size_t chunk = left < room ? left : room;
  std::memcpy(buffer, upload->text->data() + upload->offset, chunk);
  upload->offset += chunk;
  return chunk;
}

std::string angle(const std::string& address) { return "<" + address + ">"; }

}  // namespace

bool SmtpMailer::send(const MailMessage& message) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return false;
  const std::string text = message.to_rfc5322();
  Upload upload{&text};
  curl_slist* recipients = curl_slist_append(nullptr, angle(message.to).c_str());
  const std::string from = angle(settings_.from);
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, settings_.url.c_str());
  curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(handle, CURLOPT_READFUNCTION, &read_upload);
  curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
  curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // A server that accepts and then hangs, or answers a byte at a time, must not hold the mail
  // (and the player waiting for it) longer than this.
  const long timeout_ms = std::max<long>(1, static_cast<long>(settings_.timeout.count()));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                   std::max(1L, (timeout_ms + 999) / 1000));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeout_ms);
  if (!settings_.user.empty()) {
    curl_easy_setopt(handle, CURLOPT_USERNAME, settings_.user.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, settings_.password.c_str());
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  } else {
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  }
  const CURLcode result = curl_easy_perform(handle);
  curl_slist_free_all(recipients);
  if (result != CURLE_OK) {
    log_.line("mail: SMTP delivery to " + message.to + " failed: " + curl_easy_strerror(result));
    return false;
  }
  log_.line("mail: sent to " + message.to + " by SMTP");
  return true;
}

}  // namespace codeswap
