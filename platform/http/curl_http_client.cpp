#include "platform/http/curl_http_client.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform {

struct CurlHttpClient::Transfer {
  int id = 0;
  std::string received;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t append_received(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Settings{}) {}

CurlHttpClient::CurlHttpClient(Settings settings) : settings_(std::move(settings)) {
  init_curl_once();
  multi_ = curl_multi_init();
  headers_ = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [easy, transfer] : transfers_) {
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
  }
  transfers_.clear();
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
  curl_slist_free_all(headers_);
}

int CurlHttpClient::post(const std::string& url, const std::string& body) {
  const int id = next_handle();
  CURL* easy = multi_ != nullptr && headers_ != nullptr ? curl_easy_init() : nullptr;
  if (easy == nullptr) {
    fail_now(id, "could not start an HTTP request");
    return id;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Only web requests: an endpoint setting must not turn into a file read or anything else.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
  // "" offers every coding this libcurl decodes (gzip, and brotli where built with it); the
  // catalogue shrinks to a twentieth.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  // The size first, so that the copy takes exactly the body; the caller's string may go away.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.ca_file.c_str());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.total_timeout.count()));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings_.connect_timeout.count()));
  // Time-outs must not use signals: the loop may run beside other threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append_received);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    fail_now(id, "could not queue an HTTP request");
    return id;
  }
  transfers_.emplace(easy, std::move(transfer));
  return id;
}

std::vector<HttpReply> CurlHttpClient::poll() {
  advance();
  return std::exchange(ready_, {});
}

std::size_t CurlHttpClient::pending() const { return transfers_.size() + ready_.size(); }

bool CurlHttpClient::wait_for_any(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    advance();
    if (!ready_.empty()) return true;
    if (transfers_.empty()) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Sleeps until a socket of a transfer is ready or curl's own timer is due.
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 1000)),
                    nullptr);
  }
}

void CurlHttpClient::advance() {
  if (transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
  }
}

void CurlHttpClient::finish(CURL* easy, CURLcode code) {
  auto found = transfers_.find(easy);
  if (found == transfers_.end()) return;
  Transfer& transfer = *found->second;

  HttpReply reply;
  reply.id = transfer.id;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (code != CURLE_OK) {
    reply.error = transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(code);
  } else if (status < 200 || status > 299) {
    reply.error = "HTTP status " + std::to_string(status);
  } else {
    reply.status = static_cast<int>(status);
    reply.result = std::move(transfer.received);
  }
  ready_.push_back(std::move(reply));

  curl_multi_remove_handle(multi_, easy);
  curl_easy_cleanup(easy);
  transfers_.erase(found);
}

void CurlHttpClient::fail_now(int id, std::string error) {
  HttpReply reply;
  reply.id = id;
  reply.error = std::move(error);
  ready_.push_back(std::move(reply));
}

std::unique_ptr<HttpClient> make_system_http_client(std::chrono::milliseconds total_timeout) {
  CurlHttpClient::Settings settings;
  settings.total_timeout = total_timeout;
  return std::make_unique<CurlHttpClient>(settings);
}

}  // namespace platform
