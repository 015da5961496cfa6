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
  static constexpr int getlist_timeout_frames = 500;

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
  // No reply, or one without a usable object: HTTP gave up after its time-out or the body was
  // junk.
  void on_failure();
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

// Sets the action and creates the request object for it; null when it ended at once (an
// AddFriendCode without a code of the player's).
saveload* start_request(const std::string& action);

// Whether a request of the screen is still waiting for its reply.
bool any_request_in_flight();

// Minutes from 1970-01-02 00:00:00 to now, as stored in the local records.
double record_minutes_now();

}  // namespace codeswap
