// What decoding a WebP holds at once: a still picture is decoded into its own pixels, and an
// animation's frames with what its decoder holds beside them (two canvases and one frame being
// decoded) stay within the pixels of one picture, 2^24 (64 MiB).

#include "platform/graphics/Image.h"
#include "tests/platform/graphics/GraphicsTestImages.h"
#include "tests/support/AllocationMeter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using gfx::Color;
using gfx::Image;

namespace {

constexpr std::size_t kOnePicture = std::size_t{64} << 20;
constexpr std::size_t kSlack = std::size_t{1} << 20;

// A lossless still of one colour, encoded from native ARGB words (B, G, R, A bytes in memory).
std::string solidStill(int width, int height, Color color) {
    const std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height, color.premultipliedARGB());
    std::uint8_t* output = nullptr;
    const std::size_t size =
        WebPEncodeLosslessBGRA(reinterpret_cast<const std::uint8_t*>(words.data()), width, height, width * 4, &output);
    std::string bytes(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return bytes;
}

// An animation of `count` red 1 x 1 frames at the top left of a clear canvas.
std::string dotsOnCanvas(int width, int height, int count) {
    std::string vp8x;
    vp8x.push_back(static_cast<char>(0x02 | 0x10));  // animation, alpha
    gfxtest::putLE(vp8x, 0, 3);
    gfxtest::putLE(vp8x, static_cast<std::uint32_t>(width - 1), 3);
    gfxtest::putLE(vp8x, static_cast<std::uint32_t>(height - 1), 3);
    std::string anim;
    gfxtest::putLE(anim, 0, 4);  // background colour
    gfxtest::putLE(anim, 0, 2);  // loop forever
    std::string body = "WEBP" + gfxtest::chunk("VP8X", vp8x) + gfxtest::chunk("ANIM", anim);
    std::string frame;
    for (int field = 0; field < 4; ++field) gfxtest::putLE(frame, 0, 3);  // at 0, 0; 1 x 1
    gfxtest::putLE(frame, 100, 3);  // milliseconds
    frame.push_back(0x02);          // no blending, no disposal
    frame += solidStill(1, 1, Color::red()).substr(12);  // the VP8L chunk
    for (int i = 0; i < count; ++i) body += gfxtest::chunk("ANMF", frame);
    std::string file = "RIFF";
    gfxtest::putLE(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

// A still of 4096 x 4096, the largest picture, costs about its own pixels: besides them only the
// lossless decoder's own image (here a palette of one colour, eight pixels to a word), not the
// animation decoder's two canvases and a copy of the frame.
TEST(WebpDecodingMemoryTest, AStillIsDecodedIntoItsOwnPixels) {
    const std::string bytes = solidStill(4096, 4096, Color::blue());
    ASSERT_LT(bytes.size(), 4096u);
    const qvtest::AllocationMeter meter;
    const Image still = Image::decode(bytes);
    if (qvtest::AllocationMeter::available()) {
        EXPECT_LT(meter.totalBytes(), kOnePicture + kOnePicture / 4);
    }
    ASSERT_FALSE(still.isNull());
    EXPECT_FALSE(still.isAnimated());
    EXPECT_EQ(still.pixelWidth(), 4096);
    EXPECT_EQ(still.pixelHeight(), 4096);
    EXPECT_EQ(still.colorAt(0, 0), Color::blue());
    EXPECT_EQ(still.colorAt(4095, 4095), Color::blue());
}

// Lossy stills (with an alpha plane or without) take the same road.
TEST(WebpDecodingMemoryTest, LossyStillsKeepTheirColours) {
    std::vector<std::uint8_t> rgba = gfxtest::solidRGBA(16, 16, Color::rgb255(200, 40, 20, 1));
    for (const bool translucent : {false, true}) {
        if (translucent) rgba = gfxtest::solidRGBA(16, 16, Color::rgb255(200, 40, 20, 0.5));
        std::uint8_t* output = nullptr;
        const std::size_t size = WebPEncodeRGBA(rgba.data(), 16, 16, 16 * 4, 95, &output);
        const std::string bytes(reinterpret_cast<const char*>(output), size);
        WebPFree(output);
        const Image still = Image::decode(bytes);
        ASSERT_FALSE(still.isNull()) << translucent;
        const Color c = still.colorAt(8, 8);
        EXPECT_NEAR(c.red255(), 200, 8) << translucent;
        EXPECT_NEAR(c.green255(), 40, 8) << translucent;
        EXPECT_NEAR(c.blue255(), 20, 8) << translucent;
        EXPECT_NEAR(c.alpha255(), translucent ? 128 : 255, 2) << translucent;
    }
}

// An animation keeps the frames that fit beside its decoder's three canvases: a canvas of a
// quarter picture keeps two frames; a canvas of a whole picture has no room for even one and
// is refused before the decoder makes its canvases.
TEST(WebpDecodingMemoryTest, AnAnimationsFramesAndItsDecodersCanvasesStayWithinOnePicture) {
    struct Case {
        int side;
        std::size_t frames;
    };
    for (const Case& c : {Case{2048, 2}, Case{4096, 0}}) {
        const std::string bytes = dotsOnCanvas(c.side, c.side, 6);
        const qvtest::AllocationMeter meter;
        const Image movie = Image::decode(bytes);
        if (qvtest::AllocationMeter::available()) {
            EXPECT_LT(meter.totalBytes(), (c.frames ? kOnePicture : 0) + kSlack) << c.side;
        }
        if (c.frames == 0) {
            EXPECT_TRUE(movie.isNull()) << c.side;
            continue;
        }
        EXPECT_EQ(movie.frames().size(), c.frames) << c.side;
        if (movie.frames().size() < 2) continue;
        EXPECT_EQ(movie.frames()[1].colorAt(0, 0), Color::red());
        EXPECT_EQ(movie.frames()[1].colorAt(1, 1), Color::clear());
    }
}

}  // namespace
