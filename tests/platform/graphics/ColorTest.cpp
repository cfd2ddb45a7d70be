/*
 * Checks reading and writing colours as hex texts, building them from numbers, and packing them
 * into premultiplied pixels. Channels are fractions from 0 to 1, and values beyond that are
 * clamped on building. Hex texts put alpha last, whereas packed pixels put it first.
 */
#include "platform/graphics/Color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using gfx::Color;

TEST(ColorTest, ParsesHexTexts) {
    struct Case {
        std::string text;
        std::optional<Color> expected;
    };
    // Three digits are doubled, so "#abc" reads as "#aabbcc", and the last two of eight are alpha.
    // Spaces around the text are skipped, but one inside it makes it invalid.
    const Case cases[] = {
        {"#EDF5Fd", Color::rgb255(237, 245, 253)},
        {"67B2FA", Color::rgb255(103, 178, 250)},
        {"0x18202E", Color::rgb255(0x18, 0x20, 0x2E)},
        {"  #ffffff ", Color::white()},
        {"#000000", Color::black()},
        {"#abc", Color::rgb255(0xaa, 0xbb, 0xcc)},
        {"#FF000080", Color::rgb255(255, 0, 0, 128 / 255.0)},
        {"00FF00FF", Color::rgb255(0, 255, 0)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#12345", std::nullopt},
        {"#1234567", std::nullopt},
        {"#GG0000", std::nullopt},
        {"red", std::nullopt},
        {"#FF 000", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Color::parseHex(c.text), c.expected) << c.text;
    }
    // A text that cannot be read gives the caller's fallback, or clear when none is passed.
    EXPECT_EQ(Color::fromHexString("nonsense"), Color::clear());
    EXPECT_EQ(Color::fromHexString("nonsense", Color::red()), Color::red());
}

TEST(ColorTest, BuildsFromNumbersAndClamps) {
    EXPECT_EQ(Color::fromHex(0xEE5A68), Color::rgb255(238, 90, 104));
    // 0.5 × 255 is 127.5, which rounds up.
    EXPECT_EQ(Color::fromHex(0xF9F9F9, 0.5).alpha255(), 128);
    EXPECT_EQ(Color::rgb255(300, -5, 128), Color::rgb255(255, 0, 128));
    EXPECT_EQ(Color::rgba(2, -1, 0.5, 7), Color::rgba(1, 0, 0.5, 1));
    EXPECT_EQ(Color::white(0.5, 0.25), Color::rgba(0.5, 0.5, 0.5, 0.25));
    EXPECT_EQ(Color::red().withAlpha(0.3).a, 0.3);
    EXPECT_EQ(Color::fromHexRGBA(0x11223344), Color::rgb255(0x11, 0x22, 0x33, 0x44 / 255.0));
}

TEST(ColorTest, WritesHexAndPremultipliedPixels) {
    // Alpha is written only when the colour is not opaque.
    EXPECT_EQ(Color::rgb255(103, 178, 250).toHex(), "#67B2FA");
    EXPECT_EQ(Color::rgb255(255, 0, 0, 0.5).toHex(), "#FF000080");
    for (const char* text : {"#12AB9F", "#00000000", "#FFFFFF", "#80402010"}) {
        EXPECT_EQ(Color::parseHex(text)->toHex(), text);
    }
    // Red is multiplied by alpha before rounding, so both bytes become 0x80.
    EXPECT_EQ(Color::red().withAlpha(0.5).premultipliedARGB(), 0x80800000u);
    EXPECT_EQ(Color::clear().premultipliedARGB(), 0u);
    const Color back = Color::fromPremultipliedARGB(Color::rgb255(200, 100, 50, 0.5).premultipliedARGB());
    // At half alpha 200 is stored as about 100, and each stored step is worth about two on the way
    // back, hence the tolerance.
    EXPECT_NEAR(back.r * 255, 200, 1.5);
    EXPECT_NEAR(back.g * 255, 100, 1.5);
    EXPECT_NEAR(back.b * 255, 50, 1.5);
    // With zero alpha there is nothing to divide by, so the result is clear.
    EXPECT_EQ(Color::fromPremultipliedARGB(0), Color::clear());
}
