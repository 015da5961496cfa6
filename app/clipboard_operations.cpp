/*
 * Moves codes between the app, the system clipboard and the control named buttonkey, telling the
 * player the outcome with toasts. Copying and pasting choose the clipboard or the mobile extension
 * by the system type, and pasted text is bounded before it is returned. string_is_code then judges
 * such a text and updates the button.
 */
#include "app/clipboard_operations.h"

#include "app/app.h"
#include "app/clipboard.h"
#include "app/incoming_text.h"
#include "app/validation.h"
#include "platform/device/clipboard.h"
#include "platform/device/mobile_extension.h"
#include "platform/dialogs/dialogs.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"
#include "ui/text/text_entry.h"

namespace codeswap {
namespace {

using platform::OsType;

// Android before API level 11 has no clipboard the app can use: the player copies by hand.
bool old_android(const App& a) {
  // API level 10 counts as old, 11 does not.
  return a.services.system.type == OsType::kAndroid && a.services.system.api_level < 11;
}

}  // namespace

// Compares names over the controls of the current scene and returns the first match, or null when
// that screen has none, so callers must check.
ui::ui_defaults* find_control(const std::string& name) {
  for (ui::ui_defaults* c : app().services.scene->all<ui::ui_defaults>())
    if (c->uiControlName == name) return c;
  return nullptr;
}

void clipboard_copy(const std::string& text, double y) {
  App& a = app();
  const OsType os = a.services.system.type;
  if (os == OsType::kWindowsDesktop) {
    if (a.services.clipboard) a.services.clipboard->set_text(text);
  } else if (os == OsType::kAndroid || os == OsType::kIos) {
    if (a.services.mobile) a.services.mobile->BuildAString(text);
  }
  // The dialog opens with the code already in its field, ready to be selected by hand; no toast is
  // shown, as nothing has been copied yet.
  if (old_android(a)) {
    if (a.services.dialogs) a.services.dialogs->get_string("Select and Copy", text);
    a.state.msg = 0;
  } else {
    show_toast("CODE COPIED TO CLIPBOARD", y);
  }
}

// The text is empty when the service is absent, and is cut to the code bound before it goes back.
std::string clipboard_paste(double y) {
  App& a = app();
  std::string text;
  const OsType os = a.services.system.type;
  if (os == OsType::kWindowsDesktop) {
    if (a.services.clipboard) text = a.services.clipboard->get_text();
  } else if (os == OsType::kAndroid || os == OsType::kIos) {
    if (a.services.mobile) text = a.services.mobile->PasteBuildAString();
  }
  if (!old_android(a)) show_toast("CODE PASTED", y);
  // Anything longer than a code is no code; the cut keeps it too long to pass as one.
  return incoming_text(text, text_bound::code);
}

// A refused text puts the prompt back on the button and leaves the key at "0". An accepted one
// only changes the button's text; the key in the state is not touched here.
void string_is_code(const std::string& code, double y) {
  AppState& s = app().state;
  ui::ui_defaults* button = find_control("buttonkey");
  if (!code_can_be_posted(code)) {
    s.key = "";
    if (button) button->uiTextValue = "PASTE CODE";
    // Removes the toast from the paste itself, so the two messages do not overlap.
    end_toasts();
    show_toast("CODE PASTED IS NOT VALID", y);
    s.key = "0";
    return;
  }
  if (button) button->uiTextValue = code;
}

void show_key(const std::string& text) {
  ui::ui_defaults* button = find_control("buttonkey");
  if (!button) return;
  // Longer texts get another font so that they fit: 27 to 32 characters use font 7, 33 or more use
  // font 8, and up to 26 leave the font as it is.
  const size_t length = char_count(text);
  if (length > 32)
    button->uiFont = 8;
  else if (length > 26)
    button->uiFont = 7;
  button->uiTextValue = text;
}

}  // namespace codeswap
