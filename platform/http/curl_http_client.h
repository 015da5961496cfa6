#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/http/http_client.h"

namespace platform {

// The HttpClient on libcurl's multi interface. All work happens inside poll() and wait_for_any()
// on the caller's thread; destroying the client abandons whatever is still in flight.
class CurlHttpClient : public HttpClient {
 public:
  struct Settings {
    // Whole request, connection included; past it the request fails.
    std::chrono::milliseconds total_timeout = std::chrono::seconds(60);
    std::chrono::milliseconds connect_timeout = std::chrono::seconds(15);
    // PEM bundle of trusted certificates to use instead of the system's; empty for the system's.
    std::string ca_file;
  };

  CurlHttpClient();
  explicit CurlHttpClient(Settings settings);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  int post(const std::string& url, const std::string& body) override;
  std::vector<HttpReply> poll() override;
  std::size_t pending() const override;
  bool wait_for_any(std::chrono::milliseconds timeout) override;

 private:
  struct Transfer;

  // Runs the transfers without waiting and moves the finished ones to ready_.
  void advance();
  void finish(CURL* easy, CURLcode code);
  void fail_now(int id, std::string error);

  Settings settings_;
  CURLM* multi_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
  std::vector<HttpReply> ready_;
};

}  // namespace platform
