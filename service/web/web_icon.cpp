// The pages' icon: the round part of the app's logo, two code cards swapping.

#include "service/web/web_assets.h"

namespace codeswap {

extern const std::string_view kWebIcon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="38 5 120 120">
<defs>
<radialGradient id="ef" gradientUnits="userSpaceOnUse" cx="98" cy="47" r="72">
<stop offset="0" stop-color="#31353D"/>
<stop offset="1" stop-color="#111316"/>
</radialGradient>
</defs>
<circle cx="98" cy="65" r="58.2" fill="url(#ef)" stroke="#FFA040" stroke-width="3.6"/>
<g transform="translate(98 65) scale(0.6) rotate(12) translate(12 16)">
<rect x="-46" y="-26" width="92" height="52" rx="10" fill="#1E2126" stroke="#FFA040" stroke-width="3"/>
<rect x="-34" y="-4" width="13" height="8" rx="4" fill="#FFA040"/>
<rect x="-16" y="-4" width="13" height="8" rx="4" fill="#FFA040"/>
<rect x="2" y="-4" width="13" height="8" rx="4" fill="#FFA040"/>
<rect x="20" y="-4" width="13" height="8" rx="4" fill="#FFA040"/>
</g>
<g transform="translate(98 65) scale(0.6) rotate(-10) translate(-12 -16)">
<rect x="-46" y="-26" width="92" height="52" rx="10" fill="#F4F0E8"/>
<rect x="-34" y="-4" width="13" height="8" rx="4" fill="#800000"/>
<rect x="-16" y="-4" width="13" height="8" rx="4" fill="#800000"/>
<rect x="2" y="-4" width="13" height="8" rx="4" fill="#800000"/>
<rect x="20" y="-4" width="13" height="8" rx="4" fill="#800000"/>
</g>
<path d="M 52.79 52.89 A 46.8 46.8 0 0 1 110.11 19.79" fill="none" stroke="#FFFFFF" stroke-width="3.6"/>
<path d="M 115.85 21.33 L 110.47 14.3 L 107.67 24.73 Z" fill="#FFFFFF"/>
<path d="M 143.21 77.11 A 46.8 46.8 0 0 1 85.89 110.21" fill="none" stroke="#FFFFFF" stroke-width="3.6"/>
<path d="M 80.15 108.67 L 85.53 115.7 L 88.33 105.27 Z" fill="#FFFFFF"/>
</svg>
)svg";

}  // namespace codeswap
