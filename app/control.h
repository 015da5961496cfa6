#pragma once
// The controller: one on every screen. Its start-up runs first at every screen start and
// reloads the stored settings; every control of the app notifies it with user event 0, and it
// answers the platform dialogs the app opens.

#include <string>

#include "platform/scene/instance.h"

namespace codeswap {

struct AppState;

class control : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "control";

  // The code and the URL of the code-log row tapped last.
  std::string log_code, log_url;
  // A confirmed address waits for the request in flight to end before it is checked.
  bool check_email_waiting = false;

  void on_create() override;
  void on_step() override;
  void on_user(int n, platform::InstanceId other) override;
  void on_dialog(const platform::AsyncEvent& e) override;
  void on_countdown(int n) override;

 private:
  void check_waiting_address();
  void open_game(platform::Instance* list);
  void key_button();
  void copy_code(platform::Instance* list);
  void resubmit(platform::Instance* button);
  void share();
  void search();
  void copy_logged_code(platform::Instance* list);
  void open_url(const std::string& url);
  void analytics(const std::string& name, const std::string& key);
};

// The controller's start-up on the given state (guards, dialogs, codes, flags, stored settings).
void controller_startup(AppState& state);

}  // namespace codeswap
