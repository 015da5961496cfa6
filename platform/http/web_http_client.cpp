/*
 * Sends POSTs through emscripten's fetch, whose callbacks deliver the outcome later. Each request
 * has a heap Transfer that travels as the fetch's userData and is also listed in in_flight_. When
 * a callback fires, finished builds the reply and finish moves the request from in_flight_ to
 * ready_, for poll to hand out.
 */
#include "platform/http/web_http_client.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

namespace platform {

struct WebHttpClient::Transfer {
  WebHttpClient* owner;  // null once the client is gone: the reply is dropped
  int id;
  std::string body;  // alive until the request is done
};

namespace {

void finished(emscripten_fetch_t* fetch, bool succeeded) {
  // Takes ownership at once, so the Transfer is freed here if its client is gone; otherwise
  // release passes it to finish, which deletes it.
  std::unique_ptr<WebHttpClient::Transfer> transfer(
      static_cast<WebHttpClient::Transfer*>(fetch->userData));
  HttpReply reply;
  reply.id = transfer->id;
  if (succeeded && fetch->status >= 200 && fetch->status < 300) {
    reply.status = fetch->status;
    reply.result.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  } else {
    reply.error = fetch->status == 0 ? std::string("no connection")
                                     : "HTTP status " + std::to_string(fetch->status);
  }
  // Closing frees the fetch and its data, so the status and body must be copied out before this.
  emscripten_fetch_close(fetch);
  if (WebHttpClient* owner = transfer->owner) owner->finish(transfer.release(), std::move(reply));
}

void succeeded(emscripten_fetch_t* fetch) { finished(fetch, true); }
void failed(emscripten_fetch_t* fetch) { finished(fetch, false); }

}  // namespace

WebHttpClient::WebHttpClient(std::chrono::milliseconds total_timeout)
    : total_timeout_(total_timeout) {}

WebHttpClient::~WebHttpClient() {
  // Requests still under way are not aborted; their callbacks find a null owner and never touch
  // the destroyed client.
  for (Transfer* transfer : in_flight_) transfer->owner = nullptr;
}

void WebHttpClient::finish(Transfer* transfer, HttpReply reply) {
  in_flight_.erase(transfer);
  delete transfer;
  ready_.push_back(std::move(reply));
}

int WebHttpClient::post(const std::string& url, const std::string& body) {
  auto* transfer = new Transfer{this, next_handle(), body};
  in_flight_.insert(transfer);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "POST");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  static const char* const kHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                         nullptr};
  attr.requestHeaders = kHeaders;
  // Fetch is given a pointer, not a copy, hence the body kept in the Transfer.
  attr.requestData = transfer->body.data();
  attr.requestDataSize = transfer->body.size();
  attr.timeoutMSecs = static_cast<unsigned long>(total_timeout_.count());
  attr.userData = transfer;
  attr.onsuccess = succeeded;
  attr.onerror = failed;
  // Read before the fetch starts, since from then on a callback may delete the Transfer.
  const int id = transfer->id;
  emscripten_fetch(&attr, url.c_str());
  return id;
}

std::vector<HttpReply> WebHttpClient::poll() {
  std::vector<HttpReply> out;
  // The swap leaves ready_ empty, so each reply is handed out once.
  out.swap(ready_);
  return out;
}

std::unique_ptr<HttpClient> make_system_http_client(std::chrono::milliseconds total_timeout) {
  return std::make_unique<WebHttpClient>(total_timeout);
}

}  // namespace platform
