/*
 * Pins the colours built from hex texts and fixed brand values, and the fonts chosen by screen or
 * by name. Colours are turned into Rgb so that whole channel numbers can be compared. The font
 * cases change the profile of the shared main screen before they ask for a font.
 */
#include "core/ColorExtensions.h"
#include "core/FontExtensions.h"

#include "platform/ui/app/Screen.h"

#include <gtest/gtest.h>

namespace {

// Equality is exact, alpha included. 0.25f still matches 0.25 because that value has an exact
// float form.
struct Rgb {
    int r, g, b;
    double a;
    bool operator==(const Rgb&) const = default;
};

Rgb rgbOf(const gfx::Color& color) { return {color.red255(), color.green255(), color.blue255(), color.a}; }

TEST(ColorExtensions, HexTexts) {
    EXPECT_EQ(rgbOf(colorWithHex("#EDF5Fd", 0.5)), (Rgb{237, 245, 253, 0.5}));
    // A pair that is not hex counts as 0 and the other pairs are still read: zz, 01, 02 give 0, 1,
    // 2.
    EXPECT_EQ(rgbOf(colorWithHex("#zz0102", 1)), (Rgb{0, 1, 2, 1}));
    EXPECT_EQ(rgbOf(colorWithHexColorString("67B2FA")), (Rgb{103, 178, 250, 1}));
    EXPECT_EQ(rgbOf(colorWithHexColorString("67B2FA", 0.25f)), (Rgb{103, 178, 250, 0.25}));
    // Channels are stored as fractions, so 51 / 255 gives 0.2.
    EXPECT_FLOAT_EQ(static_cast<float>(colorWith8BitRed(255, 0, 51, 1).b), 0.2f);
}

TEST(ColorExtensions, MalformedTextsGiveTheClearColour) {
    // In turn: no leading #, five digits, seven digits, no text at all.
    for (const char* text : {"EDF5FD", "#EDF5F", "#EDF5FD0", ""}) EXPECT_TRUE(colorWithHex(text, 1).isClear()) << text;
    EXPECT_TRUE(colorWithHexColorString("ABC").isClear());
}

TEST(ColorExtensions, FixedColours) {
    const std::pair<gfx::Color, Rgb> cases[] = {
        {brandThemeBlueWithAlpha(0.3), {0x74, 0xB5, 0xF6, 0.3}}, {brandLightGrayWithAlpha(1), {0xF9, 0xF9, 0xF9, 1}},
        {brandNeutralGrayWithAlpha(1), {0xDE, 0xDF, 0xE0, 1}},   {brandDarkWithAlpha(1), {0x35, 0x36, 0x37, 1}},
        {brandGrayWithAlpha(1), {0x33, 0x33, 0x33, 1}},          {brandLightBlueWithAlpha(1), {0xED, 0xF5, 0xFD, 1}},
        {basketballNavigationBarColor(), {161, 23, 23, 1}},      {footballNavigationBarColor(), {80, 161, 7, 1}},
        {redTintColor(), {177, 51, 51, 1}},                      {grayTintColor(), {239, 238, 240, 1}},
        {themeColors(), {76, 152, 212, 1}},
    };
    for (const auto& [color, rgb] : cases) EXPECT_EQ(rgbOf(color), rgb);
}

TEST(FontExtensions, SystemFontsGrowOnLargePhoneScreens) {
    const struct {
        ui::ScreenProfile profile;
        double size;
    } cases[] = {{ui::ScreenProfile::iPhone6(), 16},
                 {ui::ScreenProfile::iPhone6Plus(), 16},
                 {ui::ScreenProfile::iPhone5(), 14},
                 {ui::ScreenProfile::iPad(), 14}};
    for (const auto& c : cases) {
        // The size is worked out at the call, so the profile must be set first. A request for 14
        // gives 16 on the two iPhone 6 profiles and stays 14 on the others.
        ui::Screen::mainScreen().setProfileForTesting(c.profile);
        EXPECT_EQ(systemFontWithSize(14).pointSize(), c.size);
        EXPECT_EQ(boldSystemFontWithSize(14).pointSize(), c.size);
        EXPECT_TRUE(boldSystemFontWithSize(14).isBold());
    }
}

TEST(FontExtensions, NamedFontsOnlyWhenInstalled) {
    EXPECT_FALSE(songTypefaceFontOfSize(12).has_value());
    EXPECT_FALSE(microsoftYaHeiFontOfSize(12).has_value());
    EXPECT_FALSE(boldMicrosoftYaHeiFontOfSize(12).has_value());
    EXPECT_FALSE(customFontNamedDroidSansFallbackWithFontOfSize(12).has_value());
    // The listing goes to standard output, so it has to be captured to be checked.
    testing::internal::CaptureStdout();
    showAllFonts();
    const std::string listing = testing::internal::GetCapturedStdout();
    EXPECT_NE(listing.find("Family: Noto Sans CJK SC \n"), std::string::npos) << listing.substr(0, 300);
    EXPECT_NE(listing.find("\tFont: "), std::string::npos);
}

}  // namespace
