#pragma once
// The common ancestor of every control of the toolkit: the shared properties with their
// defaults, which owners, animators and the app read and write directly.
// Its handlers (focus, notification, click sound, requested sizes, the base draw pass) are
// built on top of these properties.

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
};

}  // namespace ui
