#pragma once
// The clipboard of a page, through the browser's Clipboard API. Reading it is asynchronous and
// needs the player's permission, so the page reads it whenever a touch or a click begins and
// keeps the text; get_text() answers with the last text seen. A copy is written at once, inside
// the tap that asked for it.

#include "platform/device/clipboard.h"

namespace platform {

class WebClipboard final : public Clipboard {
 public:
  WebClipboard();
  std::string get_text() override;
  bool set_text(std::string_view text) override;
};

}  // namespace platform
