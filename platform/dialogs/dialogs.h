#pragma once
// The platform's dialogs: asynchronous text, number and yes/no questions and message boxes.
// Opening one returns at once with a handle; the player's answer reaches every instance of
// the scene later as a dialog event {id, status, result, value}: status 1 when confirmed (or
// yes) and 0 when cancelled (or no), result the text entered, value the number entered (1 or
// 0 for a question). A message box needs no answer and sends none.
//
// This holds what every front end shares: the handles, the list of what waits (oldest first,
// message boxes among the dialogs) and the replies. The front ends decide how the player sees
// and answers them.

#include <deque>
#include <string>

#include "platform/dialogs/pending_dialog.h"

namespace platform {

class Scene;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // Each returns a handle that is never 0 and never repeats within the process.
  int get_string(const std::string& prompt, const std::string& default_text);
  int get_number(const std::string& prompt, double default_value);
  int ask_question(const std::string& text);
  // A second box with the same text as one still open is not stacked on top of it.
  void show_message(const std::string& text);

  // Everything that waits, oldest first.
  const std::deque<PendingDialog>& pending() const { return pending_; }
  bool any_open() const { return !pending_.empty(); }
  const PendingDialog* front() const { return pending_.empty() ? nullptr : &pending_.front(); }
  const PendingDialog* oldest_dialog() const;  // the oldest that is not a message box
  const PendingDialog* oldest_message() const;

  // Answers the oldest dialog (message boxes aside). Each returns false, with the reason in
  // error(), when there is none or it cannot take that answer; the dialog then stays open.
  bool answer_text(const std::string& text);  // confirms a text or number dialog
  bool cancel();  // cancels a text or number dialog, says no to a question
  bool answer_yes();
  bool answer_no();
  // Closes the oldest message box.
  bool dismiss_message();
  // Closes every open message box with this text, as when what it says no longer holds.
  void close_message(const std::string& text);
  const std::string& error() const { return error_; }

 protected:
  explicit Dialogs(Scene& scene) : scene_(scene) {}

 private:
  int open(DialogKind kind, const std::string& prompt, const std::string& default_text,
           double default_value);
  bool refuse(std::string why);
  void reply(int handle, int status, std::string result, double value);
  void remove(int handle);

  Scene& scene_;
  std::deque<PendingDialog> pending_;
  std::string error_;
};

}  // namespace platform
