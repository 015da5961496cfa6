#pragma once
// Dialogs for a window: the oldest open dialog or message box is shown as a modal overlay in
// front of the scene (a dark veil, a rounded panel with the prompt, a text field for text and
// number entry, OK/Cancel or Yes/No, or OK alone for a message box). The player answers with
// the mouse or the keyboard: typing edits the field at its caret (Left, Right, Home, End or a
// click move it; Backspace and Delete delete; a held key acts again each time the system
// repeats it), Ctrl+V and Shift+Insert paste, Ctrl+C and Ctrl+X copy (and cut) the whole text,
// Ctrl+A selects it; Enter confirms (OK, Yes), Escape declines (Cancel, No).
//
// It is a layer above the scene's instances, registered for as long as it lives; make it after
// the scene's particle layers so that it covers them too. Open dialogs outlive a screen change.
// Each frame the main loop calls handle_input on the scene's input before the scene's frame,
// so that while the overlay is open the scene under it sees none of the player's input.

#include <memory>
#include <string>

#include "platform/device/clipboard.h"
#include "platform/dialogs/dialog_overlay_layout.h"
#include "platform/dialogs/dialog_text_field.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/modal_input_guard.h"
#include "platform/scene/scene.h"

namespace platform {

class OverlayDialogs : public Dialogs, public SceneLayer {
 public:
  explicit OverlayDialogs(Scene& scene);
  ~OverlayDialogs() override;

  // Takes this frame's input for the overlay; true when a dialog was open and the input was
  // taken from the scene.
  bool handle_input(InputState& in);
  // While a text or number dialog is shown (a phone then shows its keyboard).
  bool wants_text_input() const;

  void step() override;
  void draw(Renderer& renderer) override;
  void clear() override {}  // dialogs stay open across screens
  void scene_gone() override { on_scene_ = false; }

  DialogOverlayStyle style;
  // The text in the field of the dialog shown, as the player has edited it so far.
  std::string field_text() const;
  // Characters before the field's caret.
  size_t field_caret() const { return field_.caret(); }
  // Copy and paste go through the system's clipboard unless another is given.
  void use_clipboard(Clipboard& clipboard) { clipboard_ = &clipboard; }

 private:
  enum class Button { none, ok, cancel };

  void sync();  // follows the oldest dialog: a new one starts from its default
  bool ok_enabled(const PendingDialog& d) const;
  void press(Button b, const PendingDialog& d);
  // This frame's keys and typed text, in order, up to an Enter or Escape (which sets `chosen`).
  void edit(const InputState& in, const PendingDialog& d, const DialogOverlayLayout& l,
            Button& chosen);
  void apply_key(const KeyEvent& e, const PendingDialog& d);
  DialogTextField::Width field_width() const;
  double field_room(const DialogOverlayLayout& l) const;
  DialogOverlayLayout layout(const PendingDialog& d) const;
  Button button_at(const DialogOverlayLayout& l, double x, double y) const;
  void draw_button(Renderer& r, const Box& box, const std::string& caption, bool primary,
                   bool enabled, Button which, double fade) const;

  Scene& scene_;
  bool on_scene_ = true;
  ModalInputGuard guard_;
  int shown_handle_ = 0;
  DialogTextField field_{256};
  std::unique_ptr<Clipboard> system_clipboard_ = make_system_clipboard();  // the build's own
  Clipboard* clipboard_ = system_clipboard_.get();
  int blink_from_ = 0;   // the caret shows steadily for a moment after each edit
  int age_ = 0;  // frames the dialog shown has been on screen
  Button hover_ = Button::none, pressed_ = Button::none;
};

}  // namespace platform
