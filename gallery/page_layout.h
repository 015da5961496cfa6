#pragma once
// The gallery's screen: the tabs along the top, the page area in the middle, the status line
// that tells the last notification along the bottom, and the colours all pages share.

namespace gallery {

constexpr int rgb(int r, int g, int b) { return (b << 16) | (g << 8) | r; }  // to 0xBBGGRR

constexpr double kScreenWidth = 768, kScreenHeight = 1280;
constexpr double kMargin = 24;
constexpr double kTabTop = 14, kTabHeight = 64;
constexpr double kPageTop = 100, kPageBottom = 1214;  // every exhibit stays inside
constexpr double kStatusTop = 1224;
constexpr double kCaptionHeight = 22;  // a caption stands this high over its control
constexpr double kButtonHeight = 56;
// The toolkit's own frames (image 0): white where the controls tint them, origin top-left.
constexpr int kIcons = 0, kEmptyBoxIcon = 1, kCheckedBoxIcon = 2, kArrowIcon = 3;

constexpr int kPageColour = rgb(22, 24, 30);
constexpr int kCaptionColour = rgb(192, 192, 192);  // silver
constexpr int kWhite = rgb(255, 255, 255);
constexpr int kBlack = 0;
constexpr int kAccent = rgb(255, 160, 64);  // the app's orange
constexpr int kPanelColour = rgb(44, 48, 58);
constexpr int kPanelEdge = rgb(34, 37, 45);
constexpr int kButtonColour = rgb(62, 67, 80);  // a face that stands out from a panel
constexpr int kFocusColour = rgb(168, 84, 16);  // a dark orange: white text reads on it
constexpr int kLineColour = rgb(96, 100, 112);  // separators and frames

// Fonts of the manifest.
constexpr int kFontDefault = 0;  // DejaVu Sans Bold 20
constexpr int kFontLarge = 6;
constexpr int kFontMedium = 7;
constexpr int kFontSmall = 8;  // captions
constexpr int kFontNarrow = 14;

}  // namespace gallery

namespace gallery {

// Two columns across the page.
constexpr double kLeft = kMargin, kRight = kScreenWidth / 2 + 8,
                 kWidth = kScreenWidth / 2 - kMargin - 8;

// Four columns across the page.
constexpr double kGap = 16;
constexpr double kColumnWidth = 168, kColumnPitch = kColumnWidth + kGap;
constexpr double column(int c) { return kMargin + c * kColumnPitch; }

}  // namespace gallery
