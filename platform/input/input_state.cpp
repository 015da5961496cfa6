#include "platform/input/input_state.h"

namespace platform {

void InputState::type_text(const std::string& utf8) {
  if (!utf8.empty()) key_events.push_back(KeyEvent{-1, utf8, ctrl, shift, false});
  // Split into code points so that last_char always holds one whole character.
  for (size_t i = 0; i < utf8.size();) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    const std::string ch = utf8.substr(i, len);
    last_char = ch;
    typed += ch;
    chars_this_frame += ch;
    i += len;
  }
}

}  // namespace platform
