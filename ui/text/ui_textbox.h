#pragma once
// A one-line text field that is never edited in place: a press asks for the text through the
// platform's text dialog (or its number dialog), or, with an event target, hands the press to
// the target. Every control ignores the pointer until a dialog reply arrives. The text (or a
// mask of at least ten characters) is drawn on a rounded background, cut at the right edge.

#include "ui/core/pointer_block.h"
#include "ui/core/ui_defaults.h"

namespace ui {

class ui_textbox : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_textbox";

  int uiGetNumber = 0;
  int uiTextLimit = 0;  // 0 no limit

  void on_pointer_pressed() override;
  void on_dialog(const platform::AsyncEvent& e) override;
  void on_destroy() override;  // gives back the pointer it took
  void on_draw() override;

 private:
  // The controls made deaf while its question is open; any dialog reply gives them back.
  PointerBlock dialog_block;
};

}  // namespace ui
