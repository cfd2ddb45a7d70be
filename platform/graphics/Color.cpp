/*
 * Converts colours between straight 0..1 components, 0..255 components, hex text and premultiplied
 * pixels. The factories clamp what they are given, and parseHex() reduces each accepted text to a
 * number that fromHex() or fromHexRGBA() unpacks. The struct's fields are public, so the
 * conversions back to bytes clamp once more.
 */
#include "platform/graphics/Color.h"

#include "platform/foundation/crypto/Hex.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace gfx {

namespace {

// NaN is caught first because std::clamp would let it through; it becomes 0.
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }

int to255(double v) { return static_cast<int>(std::lround(clamp01(v) * 255)); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view withoutPrefix(std::string_view s) {
    // At most one prefix is taken off, so in "#0x12" the x stays and fails as a digit.
    if (s.starts_with('#')) return s.substr(1);
    if (s.starts_with("0x") || s.starts_with("0X")) return s.substr(2);
    return s;
}

}  // namespace

Color Color::rgba(double red, double green, double blue, double alpha) {
    return {clamp01(red), clamp01(green), clamp01(blue), clamp01(alpha)};
}

Color Color::rgb255(int red, int green, int blue, double alpha) {
    auto c = [](int v) { return std::clamp(v, 0, 255) / 255.0; };
    return {c(red), c(green), c(blue), clamp01(alpha)};
}

Color Color::white(double level, double alpha) { return rgba(level, level, level, alpha); }

Color Color::fromHex(std::uint32_t rgb, double alpha) {
    return rgb255(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                  static_cast<int>(rgb & 0xff), alpha);
}

Color Color::fromHexRGBA(std::uint32_t rgba) { return fromHex(rgba >> 8, (rgba & 0xff) / 255.0); }

std::optional<Color> Color::parseHex(std::string_view text) {
    const std::string_view digits = withoutPrefix(trimmed(text));
    // Checking the length first also keeps the shifts below within 32 bits, as eight digits fill
    // them exactly.
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const int d = fnd::hexDigitValue(c);
        if (d < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    if (digits.size() == 3) {
        const std::uint32_t rr = (value >> 8) & 0xf, gg = (value >> 4) & 0xf, bb = value & 0xf;
        // Multiplying by 17 doubles a hex digit: 0xA is 10, and 170 is 0xAA, so "#1AF" reads as
        // "#11AAFF".
        return fromHex((rr * 17) << 16 | (gg * 17) << 8 | (bb * 17));
    }
    if (digits.size() == 8) return fromHexRGBA(value);
    return fromHex(value);
}

Color Color::fromHexString(std::string_view text) { return parseHex(text).value_or(clear()); }

Color Color::fromHexString(std::string_view text, Color fallback) { return parseHex(text).value_or(fallback); }

Color Color::withAlpha(double alpha) const { return {r, g, b, clamp01(alpha)}; }

int Color::red255() const { return to255(r); }
int Color::green255() const { return to255(g); }
int Color::blue255() const { return to255(b); }
int Color::alpha255() const { return to255(a); }

std::string Color::toHex() const {
    char buffer[16];
    // The rounded alpha decides, so 0.999 (254.7, rounded to 255) is written in the opaque form.
    if (alpha255() == 255) {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", red255(), green255(), blue255());
    } else {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", red255(), green255(), blue255(), alpha255());
    }
    return buffer;
}

std::uint32_t Color::premultipliedARGB() const {
    const double alpha = clamp01(a);
    // Colour and alpha are multiplied before the one rounding. Red 1 at alpha 0.5 gives 127.5,
    // rounded to 128, the same as the alpha byte, so a channel does not exceed its alpha.
    auto channel = [alpha](double v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * alpha * 255)); };
    return static_cast<std::uint32_t>(to255(alpha)) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

Color Color::fromPremultipliedARGB(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0) return clear();
    // Undoes the multiplication: channel 64 under alpha 128 is 0.5. The minimum holds back a pixel
    // whose channel is larger than its alpha.
    auto channel = [alpha](std::uint32_t v) { return std::min(1.0, static_cast<double>(v & 0xff) / alpha); };
    return {channel(pixel >> 16), channel(pixel >> 8), channel(pixel), alpha / 255.0};
}

}  // namespace gfx
