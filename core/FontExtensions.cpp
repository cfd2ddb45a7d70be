/*
 * Hands out two kinds of font: named ones, which the device may lack, and system fonts, whose size
 * depends on the screen. Each kind goes through one helper that holds its rule.
 */
#include "core/FontExtensions.h"

#include "core/AppConfig.h"

#include <cstdio>
#include <string>

namespace {

std::optional<gfx::Font> installedFont(const char* name, double size) {
    // Asked first, so that a missing font is answered as none and the caller can choose another.
    if (!gfx::Font::isInstalled(name)) return std::nullopt;
    return gfx::Font::named(name, size);
}

// Size 14 becomes 16 on a large phone screen and stays 14 elsewhere.
double grown(double size) { return AppConfig::isLargePhoneScreen() ? size + 2 : size; }

}  // namespace

std::optional<gfx::Font> songTypefaceFontOfSize(double size) { return installedFont("经典宋体简", size); }
std::optional<gfx::Font> microsoftYaHeiFontOfSize(double size) { return installedFont("MicrosoftYaHei", size); }
std::optional<gfx::Font> boldMicrosoftYaHeiFontOfSize(double size) {
    return installedFont("MicrosoftYaHei-Bold", size);
}
std::optional<gfx::Font> customFontNamedDroidSansFallbackWithFontOfSize(double size) {
    return installedFont("DroidSansFallback", size);
}

gfx::Font systemFontWithSize(double size) { return gfx::Font::systemFont(grown(size)); }

gfx::Font boldSystemFontWithSize(double size) { return gfx::Font::boldSystemFont(grown(size)); }

void showAllFonts() {
    for (const auto& family : gfx::Font::installedFamilies()) {
        std::printf("Family: %s \n", family.name.c_str());
        for (const auto& face : family.faces) std::printf("\tFont: %s \n", face.c_str());
    }
}
