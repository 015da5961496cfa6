#include "service/store/postgres/postgres_change_listener.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <pqxx/connection>
#include <pqxx/nontransaction>
#include <pqxx/notification>

#include "service/secret_token.h"
#include "service/store/postgres/postgres_connection.h"
#include "service/store/store_error.h"

namespace codeswap {

namespace {

constexpr const char* kListenerName = "codeswap-listener";

class Receiver : public pqxx::notification_receiver {
 public:
  Receiver(pqxx::connection& connection, const char* channel,
           std::function<void(const std::string&)> received)
      : pqxx::notification_receiver(connection, channel), received_(std::move(received)) {}
  void operator()(const std::string& payload, int) override { received_(payload); }

 private:
  std::function<void(const std::string&)> received_;
};

// The listening connection; changes heard are answered once the wait for notifications ends,
// since no statement may run while libpqxx hands them out.
struct Listening {
  Listening(const std::string& url, const std::function<void(const std::string&)>& heard)
      : connection(url),
        changes(connection, kChangeChannel,
                [this](const std::string& change) { to_answer.push_back(change); }),
        answers(connection, kHeardChannel, heard) {
    pqxx::nontransaction(connection)
        .exec(std::string("SET application_name = '") + kListenerName + "'");
    connection.get_notifs();  // sends the LISTENs now
  }
  void answer(const std::function<void()>& changed) {
    if (to_answer.empty()) return;
    changed();
    // Every change heard in one statement: under many writes, one round trip for them all.
    pqxx::nontransaction tell(connection);
    std::string changes;
    for (const auto& change : to_answer) {
      changes += (changes.empty() ? "" : ", ") + tell.quote(change);
    }
    tell.exec("SELECT pg_notify('" + std::string(kHeardChannel) +
              "', change || ' ' || pg_backend_pid()) FROM unnest(ARRAY[" + changes +
              "]::text[]) AS change");
    to_answer.clear();
  }
  pqxx::connection connection;
  std::vector<std::string> to_answer;
  Receiver changes;
  Receiver answers;
};

}  // namespace

PostgresChangeListener::PostgresChangeListener(std::string url, std::function<void()> changed)
    : url_(std::move(url)), changed_(std::move(changed)), prefix_(random_hex(8) + "-") {
  const auto heard = [this](const std::string& payload) { this->heard(payload); };
  std::unique_ptr<Listening> first;
  try {
    first = std::make_unique<Listening>(url_, heard);
  } catch (const std::exception& error) {
    throw StoreError(std::string("cannot listen for changes: ") + error.what());
  }
  listening_ = true;
  thread_ = std::thread([this, heard, listening = std::move(first)]() mutable {
    while (!stopping_) {
      try {
        if (!listening) {
          listening = std::make_unique<Listening>(url_, heard);
          // Listening again, all that changed meanwhile is read again before it is trusted.
          changed_();
          listening_ = true;
        }
        // Wakes at least five times a second to see whether the service is stopping.
        listening->connection.await_notification(0, 200'000);
        listening->answer(changed_);
      } catch (const std::exception&) {
        // Out of step before anything is dropped, so nothing read from now on is kept.
        listening_ = false;
        changed_();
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

std::string PostgresChangeListener::name_change() { return prefix_ + std::to_string(++changes_); }

void PostgresChangeListener::heard(const std::string& payload) {
  // "<change> <listener's backend>", for every change of every instance: only this
  // instance's own changes are waited for.
  const auto space = payload.rfind(' ');
  if (space == std::string::npos || payload.compare(0, prefix_.size(), prefix_) != 0) return;
  int listener = 0;
  try {
    listener = std::stoi(payload.substr(space + 1));
  } catch (const std::exception&) {
    return;
  }
  std::lock_guard lock(heard_mutex_);
  if (heard_.size() > 10000) heard_.clear();  // answers to waits given up long ago
  heard_[payload.substr(0, space)].insert(listener);
  heard_by_.notify_all();
}

void PostgresChangeListener::wait_until_heard(const std::string& change,
                                              StoreConnection& connection) {
  std::vector<int> listeners = listening_backends(connection);
  const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  std::unique_lock lock(heard_mutex_);
  const auto all_answered = [&] {
    const auto& answered = heard_[change];
    for (const int listener : listeners) {
      if (!answered.count(listener)) return false;
    }
    return true;
  };
  while (!heard_by_.wait_until(
      lock, std::min(given_up, std::chrono::steady_clock::now() + std::chrono::milliseconds(100)),
      all_answered)) {
    if (std::chrono::steady_clock::now() >= given_up) break;
    // A listener whose connection has gone (its instance stopped, or it lost the connection
    // and reads everything again once back) will never answer.
    lock.unlock();
    const std::vector<int> still = listening_backends(connection);
    lock.lock();
    std::erase_if(listeners, [&](int listener) {
      return std::find(still.begin(), still.end(), listener) == still.end();
    });
  }
  heard_.erase(change);
}

std::vector<int> PostgresChangeListener::listening_backends(StoreConnection& connection) {
  std::vector<int> listeners;
  auto query = connection.query(
      "SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
      "AND application_name = ?1");
  query.bind(1, kListenerName);
  while (query.next()) listeners.push_back(static_cast<int>(query.int64(0)));
  return listeners;
}

}  // namespace codeswap
