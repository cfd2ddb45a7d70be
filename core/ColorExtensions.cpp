/*
 * Turns colour texts and 8-bit components into colours and defines the fixed brand colours on top
 * of these conversions. Both text forms check the length first, then read two digits per component
 * and scale them to 0..1. A text that fails the check is logged and becomes the clear colour,
 * whatever alpha was asked for.
 */
#include "core/ColorExtensions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/Hex.h"
#include "platform/foundation/format/StringWithFormat.h"

namespace {

// A pair of hexadecimal digits; 0 when either is not one.
int pairValue(std::string_view pair) {
    // Reads two characters without a length check; the callers' own checks guarantee them. "F9"
    // gives 15 * 16 + 9 = 249, while "G1" gives 0 for the whole pair.
    const int high = fnd::hexDigitValue(pair[0]);
    const int low = fnd::hexDigitValue(pair[1]);
    return high < 0 || low < 0 ? 0 : high * 16 + low;
}

gfx::Color malformed(std::string_view hex) {
    fnd::log(fnd::stringWithFormat("not a colour text: \"%@\"", hex));
    return gfx::Color::clear();
}

// Maps 0 to 0 and 255 to exactly 1. Nothing is clamped here, so a component outside 0..255 leaves
// the 0..1 range.
float component(int value) { return static_cast<float>(value) / 255.0f; }

}  // namespace

gfx::Color colorWithHex(std::string_view hex, double alpha) {
    // The length is tested first, so hex[0] is never read from an empty text. "#74B5F6" passes and
    // yields 116, 181 and 246.
    if (hex.size() != 7 || hex[0] != '#') return malformed(hex);
    return colorWith8BitRed(pairValue(hex.substr(1, 2)), pairValue(hex.substr(3, 2)), pairValue(hex.substr(5, 2)),
                            alpha);
}

gfx::Color colorWith8BitRed(int red, int green, int blue, double alpha) {
    return gfx::Color::rgba(component(red), component(green), component(blue), alpha);
}

gfx::Color colorWithHexColorString(std::string_view hex, float alpha) {
    // Characters after the sixth are ignored. A leading "#" would pass this check but shift the
    // pairs: "#74B5F6" would be read as "#7", "4B", "5F", giving 0, 75 and 95.
    if (hex.size() < 6) return malformed(hex);
    return gfx::Color::rgba(component(pairValue(hex.substr(0, 2))), component(pairValue(hex.substr(2, 2))),
                            component(pairValue(hex.substr(4, 2))), alpha);
}

gfx::Color colorWithHexColorString(std::string_view hex) { return colorWithHexColorString(hex, 1.0f); }

// The literals here need the "#" and six digits; any other length would turn the brand colour
// clear.
gfx::Color brandThemeBlueWithAlpha(double alpha) { return colorWithHex("#74B5F6", alpha); }
gfx::Color brandLightGrayWithAlpha(double alpha) { return colorWithHex("#F9F9F9", alpha); }
gfx::Color brandNeutralGrayWithAlpha(double alpha) { return colorWithHex("#DEDFE0", alpha); }
gfx::Color brandDarkWithAlpha(double alpha) { return colorWithHex("#353637", alpha); }
gfx::Color brandGrayWithAlpha(double alpha) { return colorWithHex("#333333", alpha); }
gfx::Color brandLightBlueWithAlpha(double alpha) { return colorWithHex("#EDF5Fd", alpha); }
gfx::Color basketballNavigationBarColor() { return colorWith8BitRed(161, 23, 23, 1); }
gfx::Color footballNavigationBarColor() { return colorWith8BitRed(80, 161, 7, 1); }
gfx::Color redTintColor() { return colorWith8BitRed(177, 51, 51, 1); }
gfx::Color grayTintColor() { return colorWith8BitRed(239, 238, 240, 1); }
gfx::Color themeColors() { return colorWith8BitRed(76, 152, 212, 1); }
