#pragma once
// Where the parts of a dialog overlay stand on the screen. Drawing and hit testing both use
// it, so a click lands on the button that is drawn.

#include <string>

#include "platform/dialogs/pending_dialog.h"
#include "platform/render/text_layout.h"
#include "platform/scene/instance.h"

namespace platform {

struct DialogOverlayStyle {
  int font = 0;
  double text_scale = 1.5;
  double panel_width = 600;  // narrower on a narrow screen
  double padding = 32;
  double radius = 40;  // as the renderer takes it: the size of a corner's curve
};

struct DialogOverlayLayout {
  Box panel;
  double prompt_x = 0, prompt_y = 0;  // top centre of the prompt
  double prompt_wrap = -1;            // wrap width in unscaled font pixels
  bool has_field = false;
  Box field;
  bool has_cancel = false;
  Box ok, cancel;  // the confirming and the declining button
  std::string ok_caption, cancel_caption;
};

// Markup-free text as the renderer's text calls must be given it to draw it literally.
std::string literal_text(const std::string& text);

DialogOverlayLayout layout_dialog_overlay(FontMetrics& metrics, const DialogOverlayStyle& style,
                                          const PendingDialog& dialog, double screen_width,
                                          double screen_height);

}  // namespace platform
