#pragma once
// Copying a code to the clipboard and reading it back on each system, checking a typed or
// pasted code, and showing a code on the game screen's key button ("buttonkey"). Where the
// screen has no key button, the operations change the state and show their toasts only.

#include <string>

namespace ui {
class ui_defaults;
}

namespace codeswap {

void clipboard_copy(const std::string& text, double y);
std::string clipboard_paste(double y);
void string_is_code(const std::string& code, double y);
void show_key(const std::string& text);

// The first control on the screen with this name, or null.
ui::ui_defaults* find_control(const std::string& name);

}  // namespace codeswap
