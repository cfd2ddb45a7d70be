#pragma once

#include "platform/graphics/Color.h"

#include <string_view>

// Colours from hexadecimal texts and the program's fixed brand colours.
//
// A malformed colour text (wrong length, no leading "#" where one is needed) is a programming
// error of the caller: it gives the clear colour and a console line, never a crash.

// "#RRGGBB" (exactly 7 characters): pairs that are not hexadecimal count as 0.
gfx::Color colorWithHex(std::string_view hex, double alpha);
// Components 0..255 divided by 255.
gfx::Color colorWith8BitRed(int red, int green, int blue, double alpha);
// "RRGGBB" (no "#"; at least six characters).
gfx::Color colorWithHexColorString(std::string_view hex, float alpha);
gfx::Color colorWithHexColorString(std::string_view hex);

gfx::Color brandThemeBlueWithAlpha(double alpha);
gfx::Color brandLightGrayWithAlpha(double alpha);
gfx::Color brandNeutralGrayWithAlpha(double alpha);
gfx::Color brandDarkWithAlpha(double alpha);
gfx::Color brandGrayWithAlpha(double alpha);
gfx::Color brandLightBlueWithAlpha(double alpha);
gfx::Color basketballNavigationBarColor();
gfx::Color footballNavigationBarColor();
gfx::Color redTintColor();
gfx::Color grayTintColor();
gfx::Color themeColors();
