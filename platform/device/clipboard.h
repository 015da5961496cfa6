#pragma once
// The system clipboard's text. SdlClipboard is the real one; MemoryClipboard keeps the text in the
// process, for tests and headless runs, so they never touch the desktop's clipboard.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text, "" when it holds none.
  virtual std::string get_text() = 0;
  virtual bool set_text(std::string_view text) = 0;
};

// Needs SDL's video subsystem to be running.
class SdlClipboard final : public Clipboard {
 public:
  std::string get_text() override;
  bool set_text(std::string_view text) override;
};

// The system's clipboard of the build: SDL's on the desktop, the browser's in a page.
std::unique_ptr<Clipboard> make_system_clipboard();

class MemoryClipboard final : public Clipboard {
 public:
  std::string get_text() override { return text; }
  bool set_text(std::string_view value) override {
    text = value;
    return true;
  }

  std::string text;
};

}  // namespace platform
