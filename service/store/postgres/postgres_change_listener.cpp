#include "service/store/postgres/postgres_change_listener.h"

#include <chrono>
#include <memory>
#include <pqxx/connection>
#include <pqxx/notification>

#include "service/store/postgres/postgres_connection.h"
#include "service/store/store_error.h"

namespace codeswap {

namespace {

class Receiver : public pqxx::notification_receiver {
 public:
  Receiver(pqxx::connection& connection, const std::function<void()>& changed)
      : pqxx::notification_receiver(connection, kChangeChannel), changed_(changed) {}
  void operator()(const std::string&, int) override { changed_(); }

 private:
  const std::function<void()>& changed_;
};

struct Listening {
  explicit Listening(const std::string& url, const std::function<void()>& changed)
      : connection(url), receiver(connection, changed) {
    connection.get_notifs();  // sends the LISTEN now
  }
  pqxx::connection connection;
  Receiver receiver;
};

}  // namespace

PostgresChangeListener::PostgresChangeListener(std::string url, std::function<void()> changed)
    : url_(std::move(url)), changed_(std::move(changed)) {
  std::unique_ptr<Listening> first;
  try {
    first = std::make_unique<Listening>(url_, changed_);
  } catch (const std::exception& error) {
    throw StoreError(std::string("cannot listen for changes: ") + error.what());
  }
  thread_ = std::thread([this, listening = std::move(first)]() mutable {
    while (!stopping_) {
      try {
        if (!listening) {
          listening = std::make_unique<Listening>(url_, changed_);
          changed_();
        }
        // Wakes at least five times a second to see whether the service is stopping.
        listening->connection.await_notification(0, 200'000);
      } catch (const std::exception&) {
        listening.reset();
        for (int tick = 0; tick < 5 && !stopping_; ++tick) {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
      }
    }
  });
}

PostgresChangeListener::~PostgresChangeListener() {
  stopping_ = true;
  thread_.join();
}

}  // namespace codeswap
