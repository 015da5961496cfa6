#pragma once
// One service request: built from the app's state when created, sent at once, and handling
// only the reply that carries its own handle.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/instance.h"

namespace codeswap {

class saveload : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "saveload";

  static constexpr int timeout_countdown = 0;
  static constexpr int retry_countdown = 1;  // GetList asks again after an update notice
  static constexpr int getlist_timeout_frames = 500;
  // An update notice without a catalogue: the first retry waits this long, each later one
  // twice as long as the one before, up to the longest.
  static constexpr int first_retry_seconds = 1;
  static constexpr int longest_retry_seconds = 60;

  std::string action;     // the action it was created for
  int request = 0;        // its HTTP handle; 0 when nothing was sent
  bool answered = false;  // its reply (or its failure) has come
  std::string posted_key;  // PostYourKey: the code it sent

  bool in_flight() const { return request != 0 && !answered; }

  void on_create() override;
  void on_http(const platform::AsyncEvent& e) override;
  void on_countdown(int n) override;

 private:
  void send(const std::string& body, const std::string& loggable, bool log);
  // No reply, or one without a usable object: HTTP gave up after its time-out, the body was
  // junk, or (`refused`) the service answered with a refusal.
  void on_failure(bool refused);
  void on_getlist(const nlohmann::json& reply);
  void on_list_friend_codes(const nlohmann::json& reply);
  void on_check_email(const nlohmann::json& reply);
  void on_post_your_key(const nlohmann::json& reply);
  // PostYourKey answered without confirming: nothing was recorded, so the game screen goes back
  // to the code it had.
  void post_not_taken();
};

// Shown when a request failed: nothing came back that the app could use.
inline constexpr const char* service_unreachable_toast = "COULD NOT REACH THE SERVICE! TRY AGAIN";
// Shown when the service answered but turned the request down.
inline constexpr const char* service_refused_toast = "THE SERVICE REFUSED IT! TRY AGAIN LATER";
// The message box of a catalogue request that got no usable answer in time.
inline constexpr const char* no_connection_message =
    "Please check your internet connection or try again later";

// Sets the action and creates the request object for it; null when it ended at once (an
// AddFriendCode without a code of the player's).
saveload* start_request(const std::string& action);

// Whether a request of the screen is still waiting for its reply.
bool any_request_in_flight();

// Minutes from 1970-01-02 00:00:00 to now, as stored in the local records.
double record_minutes_now();

}  // namespace codeswap
