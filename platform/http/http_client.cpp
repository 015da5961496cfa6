#include "platform/http/http_client.h"

#include <atomic>

namespace platform {

int HttpClient::next_handle() {
  // Shared by every client so that a handle names one request in the whole process.
  static std::atomic<int> last{0};
  return ++last;
}

}  // namespace platform
