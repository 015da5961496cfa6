#pragma once
// A platform dialog or message box that waits for the player: what kind it is, what it asks
// and what it offers, as the overlay shows it and the headless commands list it.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class DialogKind { text, number, question, message };

struct PendingDialog {
  int handle = 0;  // the reply's "id"; message boxes have one too, though nothing replies
  DialogKind kind = DialogKind::text;
  std::string prompt;
  std::string default_text;  // number dialogs: the default number written out
  double default_value = 0;
};

// "text", "number", "question" or "message".
std::string_view dialog_kind_name(DialogKind kind);

// One line for listings: the handle, the kind, the prompt and the default.
std::string describe(const PendingDialog& dialog);

// A number as a number dialog offers it: whole numbers without a decimal point.
std::string format_dialog_number(double value);

// The number in `text` when all of it (spaces around aside) is one finite number.
std::optional<double> parse_dialog_number(std::string_view text);

}  // namespace platform
