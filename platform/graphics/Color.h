#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

// A colour as straight (not premultiplied) red, green, blue and alpha, each 0..1.
//
// Hexadecimal texts: "#RRGGBB", "RRGGBB", "0xRRGGBB", the short "#RGB", and with alpha the
// CSS order "#RRGGBBAA" / "RRGGBBAA" (alpha last). Digits in either letter case; surrounding
// spaces are ignored. Anything else is not a colour (parseHex gives none).
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    bool operator==(const Color&) const = default;

    static Color rgba(double red, double green, double blue, double alpha = 1);
    // Components 0..255 (clamped), alpha 0..1.
    static Color rgb255(int red, int green, int blue, double alpha = 1);
    // A grey level 0..1.
    static Color white(double level, double alpha = 1);
    // 0xRRGGBB.
    static Color fromHex(std::uint32_t rgb, double alpha = 1);
    // 0xRRGGBBAA.
    static Color fromHexRGBA(std::uint32_t rgba);
    static std::optional<Color> parseHex(std::string_view text);
    // parseHex, or `fallback` (clear when not given) when the text is not a colour.
    static Color fromHexString(std::string_view text);
    static Color fromHexString(std::string_view text, Color fallback);

    Color withAlpha(double alpha) const;
    bool isClear() const { return a <= 0; }
    // "#RRGGBB" when opaque, "#RRGGBBAA" otherwise; upper-case digits.
    std::string toHex() const;
    // 0..255 components, rounded.
    int red255() const;
    int green255() const;
    int blue255() const;
    int alpha255() const;
    // Premultiplied ARGB32 pixel (alpha in the top byte), as bitmaps store it.
    std::uint32_t premultipliedARGB() const;
    static Color fromPremultipliedARGB(std::uint32_t pixel);

    // The platform's named colours.
    static Color black() { return {0, 0, 0, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color cyan() { return {0, 1, 1, 1}; }
    static Color yellow() { return {1, 1, 0, 1}; }
    static Color magenta() { return {1, 0, 1, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color purple() { return {0.5, 0, 0.5, 1}; }
    static Color brown() { return {0.6, 0.4, 0.2, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color darkText() { return {0, 0, 0, 1}; }
    static Color lightText() { return {1, 1, 1, 0.6}; }
};

}  // namespace gfx
