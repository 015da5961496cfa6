#pragma once
// What the two text-entry controls (edit box and text box) share: the platform dialogs they ask
// through, the request that shows the on-screen keyboard, and text handled character by
// character (UTF-8 code points, so a mask or a cut never splits a character).
//
// The scene carries no dialogs, so the app (or a test) hands them over once with set_dialogs;
// without them a control that would ask simply does not ask.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/scene/instance.h"

namespace platform {
class Scene;
}

namespace ui {

class ui_defaults;

void set_dialogs(platform::Dialogs* dialogs);
platform::Dialogs* dialogs();

// Called when a focused edit box wants the on-screen keyboard to slide in; the keyboard's
// owner installs it. Without one the request is dropped.
void set_keyboard_request(std::function<void(platform::Scene&)> request);
void request_keyboard(platform::Scene& scene);

// The characters of a UTF-8 text, one string each.
std::vector<std::string> utf8_chars(std::string_view text);
std::string join_chars(const std::vector<std::string>& chars, size_t from = 0,
                       size_t to = std::string::npos);
// The first `limit` characters of a text.
std::string cut_chars(const std::string& text, size_t limit);

// The text as the renderer draws it literally: every "#" written as "\#".
std::string escape_hash(std::string_view text);

// Takes a reply to a text entry's own dialog (id `asked`) into `text`: the number, formatted,
// when the entry asked for one, else the text typed unless it is empty. False, and `text` left
// as it is, for another dialog's reply or a cancel.
bool take_dialog_reply(const platform::AsyncEvent& e, int asked, bool number, std::string& text);

// Raises user event n on every instance of the object kind that `from` names in uiEventObject,
// with `from` as the other party; nothing when it names no kind or n is below 0. No click sound.
void notify_kind(ui_defaults& from, int n);

// Every control of the scene: what text entry switches mouse handling and focus on.
std::vector<ui_defaults*> all_controls(platform::Scene& scene);

}  // namespace ui
