#pragma once
// The common ancestor of every control of the toolkit: the shared properties with their
// defaults, which owners, animators and the app read and write directly, and the handlers every
// control shares: focus, the notification protocol, the click sound (user event 10), requested
// sizes (user event 11), starting an ease (user event 12), the base draw pass, the draw-end
// pass, the keyboard shortcut and the clean-up on destruction.
//
// A derived kind calls ui_defaults::on_create() first and then sets its own defaults; its
// on_draw() calls ui_defaults::on_draw() (the base draw pass) first and then draws itself.

#include <string>

#include "platform/scene/instance.h"

namespace ui {

using platform::InstanceId;
using platform::noone;

class ui_defaults : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "ui_defaults";

  // Text and colours.
  std::string uiTextValue;
  std::string uiTextLabel;
  int uiFont = 0;
  int uiTextColor = 0;
  double uiXscale = 1, uiYscale = 1;
  int uiAlign = 0;
  int uiAlignV = 0;
  int uiBackColor = 16777215;
  int uiDrawBackColor = 1;
  int uiDrawOutline = 0;
  double uiRadiusX = 15, uiRadiusY = 15;
  int uiBorderColor = 16777215;
  int uiBorderBackColor = 8421504;
  int uiHiliteColor = 16777215;
  int uiHiliteBackColor = 16711680, uiHiliteBackColor2 = 8388608;
  int uiImageBlend = 16777215;
  double uiAlpha = 1;
  double uiAngle = 0;
  std::string uiPasswordChar;
  int uiCustomDrawBack = -4;

  // Layout, size and anchoring.
  double uiSetWidth = -1, uiSetHeight = -1;
  double uiOrigXscale = 1, uiOrigYscale = 1;
  double uiOrigWidth = 0, uiOrigHeight = 0;
  double uiCurWidth = 0, uiCurHeight = 0;
  double uiGUIWidth = 0, uiGUIHeight = 0;
  InstanceId uiAnchor = noone;
  int uiAnchorPos = 1;
  int uiAnchorProps = 1;
  int uiEnabledChild = 1, uiVisibleChild = 1;
  double uiMoveX = 0, uiMoveY = 0;
  int uiAniMove = 0;
  double uiAniX = 0, uiAniY = 0;

  // Enabled, visible and focus.
  int uiEnabled = 1;
  int uiVisible = 1;
  int uiMouseHandle = 1;
  int pointerblocks = 0;  // modal blockers that hold uiMouseHandle at 0 (PointerBlock)
  InstanceId uiFocusID = noone;
  int isFocused = 0;
  int uiRefresh = 0;
  int inForm = 0;
  int canfocus = 1;
  int uiTabOrder = -1;

  // Notification, sound and life.
  int uiEventObject = -4;  // an object kind, or (where a control allows it) one instance
  int uiEventNum = 0;
  std::string uiControlName;
  int uiClickSound = -1;
  int uiCallBackSound = 0;
  int soundindex = -1;
  std::string uiClickOnChar = std::string(1, '\x01');
  int uiDestroy = -1;
  int killonfade = 0;
  int uitextboxmsg = -1;
  int checked = 0;
  int modified = 0;
  int uiMultiSelect = 0;
  int uiShowArrows = 0;

  // Fade, zoom and pop.
  int uiFadeIn = 0, uiFadeOut = 0;
  double uiFadeSpeed = 0.8;
  int uiZoomIn = 0, uiZoomOut = 0;
  double uiZoomSpeed = 0.5;
  double uiZoomFactor = 1;
  int uiPopUp = 0, uiPopDown = 0;

  // Looping effects.
  int uiAnimated = 0;
  double uiWobble = 0, uiPulse = 0;
  int uiPulseJello = 0;
  double uiFading = 0, uiGlowing = 0, uiSparkle = 0;
  double uiWobbleSpeed = 1, uiPulseSpeed = 0.01, uiFadingSpeed = 0.03;
  double uiAniWobble = 0, uiAniPulse = 0, uiAniFading = 0;
  double CurFading = 0;
  int uiAniDrawGlow = 0;
  int inAnimation = 0;
  double uiAniSpeed = 0.85;

  // Ease settings.
  int EaseKind = -1;
  int uiEaseType = 25, uiEaseDur = 30;
  int uiEaseMoveType = 40, uiEaseMoveDur = 30;
  int uiEaseWobbleType = 31, uiEaseWobbleDur = 40;
  int uiEasePulseType = 36, uiEasePulseDur = 40;
  int uiEaseFadeType = 0, uiEaseFadeDur = 50;
  double uiEaseCurTime = 0;
  double uiEaseStart = 0, uiEaseEnd = 1;
  double uiEaseCurValue = 1;

  // Hover.
  int uiCanHover = 0;
  int uiHoverMode = 1;
  int uiHoverColor = 4210752;
  double uiHoverInfo = 0.8;
  int isHovering = 0;

  // Drawing state.
  int uiDrawSelf = 0;
  double backalpha = 1;

  // --- shared handlers ---
  void on_create() override;           // box sizes, screen size, 32 curve segments
  void on_draw() override;             // the base draw pass
  void on_draw_end() override;         // hover glow, then the opacity in force before the draw
  void on_pointer_pressed() override;  // takes the focus
  void on_global_pressed() override;   // a press on no control clears every focus
  void on_key_pressed() override;      // the keyboard shortcut uiClickOnChar
  void on_countdown(int n) override;   // 11: fade out and end
  void on_destroy() override;          // its animators end with it
  void on_user(int n, InstanceId other) override;  // 10 click sound, 11 size, 12 ease

  // The notification protocol: user event uiEventNum on every instance of the kind named by
  // uiEventObject (or, where `instance_target_ok`, on that one instance), with this control as
  // the other party; then the click sound unless `click_sound` is false.
  void notify(bool click_sound = true, bool instance_target_ok = false);
  void play_click();            // soundindex = 1, then user event 10
  virtual void apply_requested_size();  // user event 11
  void start_ease();            // user event 12: a new animator for the next ease
  // The box: the base image's size times the scale.
  double width() const;
  double height() const;
  // Whether the control reacts to the pointer and keys now.
  bool responsive() const { return uiMouseHandle == 1 && uiEnabled == 1 && uiVisible == 1; }
};

}  // namespace ui
