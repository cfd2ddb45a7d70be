#pragma once

#include "platform/graphics/Font.h"

#include <optional>

// Named fonts and system fonts that grow by 2 points on the large phone screens.

// The font of that name at the size, or none when it is not installed.
std::optional<gfx::Font> songTypefaceFontOfSize(double size);
std::optional<gfx::Font> microsoftYaHeiFontOfSize(double size);
std::optional<gfx::Font> boldMicrosoftYaHeiFontOfSize(double size);
std::optional<gfx::Font> customFontNamedDroidSansFallbackWithFontOfSize(double size);

// The (bold) system font of the size, 2 points larger on a 750 x 1334 or 1242 x 2208 screen.
gfx::Font systemFontWithSize(double size);
gfx::Font boldSystemFontWithSize(double size);

// Writes every installed font family and its faces to the standard output.
void showAllFonts();
