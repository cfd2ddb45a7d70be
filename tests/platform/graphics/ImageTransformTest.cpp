/*
 * Checks the operations that derive one picture from another. Changes of scale and caps share the
 * source's pixels and record only settings, while normalizing, cropping and scaling are checked
 * pixel by pixel. A size in points is the pixel size divided by the scale, with the sides swapped
 * for quarter-turn orientations. Unusable input, such as a wrong pixel count or an empty
 * rectangle, gives a null image.
 */
#include "platform/graphics/Image.h"
#include "tests/platform/graphics/GraphicsTestImages.h"

#include <gtest/gtest.h>

using gfx::Color;
using gfx::Image;
using gfx::Rect;
using gfx::Size;
using O = gfx::Image::Orientation;

namespace {

// A 3 x 2 picture with a distinct marker colour in its top-left pixel.
Image marked() {
    // Six words for 3 x 2 pixels, row by row, so index 0 is the top-left one. Unequal sides make a
    // swap of width and height visible.
    std::vector<std::uint32_t> pixels(6, Color::white().premultipliedARGB());
    pixels[0] = Color::red().premultipliedARGB();
    return Image::fromPixels(3, 2, std::move(pixels));
}

}  // namespace

TEST(ImageTransformTest, SizeInPointsFollowsScaleAndOrientation) {
    const Image image = gfxtest::gradient(60, 40, 255, 2);
    EXPECT_EQ(image.size(), (Size{30, 20}));
    // 40 pixels at scale 3 stay 13.33 points; the size is not rounded to whole points.
    EXPECT_EQ(image.withScale(3).size(), (Size{20, 40.0 / 3}));
    EXPECT_EQ(image.withOrientation(O::Left).size(), (Size{20, 30}));
    EXPECT_EQ(image.withOrientation(O::DownMirrored).size(), (Size{30, 20}));
    EXPECT_TRUE(image.withScale(3).sharesPixelsWith(image));
    EXPECT_EQ(Image().size(), (Size{0, 0}));
    // 2 x 2 needs four pixels and gets three.
    EXPECT_TRUE(Image::fromPixels(2, 2, {1, 2, 3}).isNull());
    EXPECT_TRUE(Image::fromPixels(0, 2, {}).isNull());
}

TEST(ImageTransformTest, NormalizedTurnsPixelsUpright) {
    // Where the stored top-left pixel ends up once the picture is shown upright.
    struct Case {
        O orientation;
        int width, height, x, y;
    };
    // Four orientations keep 3 x 2 and four swap it to 2 x 3. Within each group the marker ends in
    // a different corner, so no two cases can be mistaken for each other. Down is a half turn: (0,
    // 0) goes to (3 - 1, 2 - 1) = (2, 1).
    const Case cases[] = {
        {O::Up, 3, 2, 0, 0},         {O::Down, 3, 2, 2, 1},       {O::Left, 2, 3, 0, 2},
        {O::Right, 2, 3, 1, 0},      {O::UpMirrored, 3, 2, 2, 0}, {O::DownMirrored, 3, 2, 0, 1},
        {O::LeftMirrored, 2, 3, 0, 0}, {O::RightMirrored, 2, 3, 1, 2},
    };
    for (const auto& c : cases) {
        const Image upright = marked().withOrientation(c.orientation).normalized();
        ASSERT_EQ(upright.pixelWidth(), c.width) << static_cast<int>(c.orientation);
        ASSERT_EQ(upright.pixelHeight(), c.height);
        EXPECT_EQ(upright.orientation(), O::Up);
        EXPECT_EQ(upright.colorAt(c.x, c.y), Color::red()) << static_cast<int>(c.orientation);
        // Exactly one red pixel may remain: the marker is moved, not smeared or copied.
        int reds = 0;
        for (auto p : upright.pixels()) reds += p == Color::red().premultipliedARGB();
        EXPECT_EQ(reds, 1);
    }
}

TEST(ImageTransformTest, CropsAndClipsToThePicture) {
    const Image image = gfxtest::gradient(10, 8, 255, 2);
    const Image part = image.croppedToPixels(Rect(2, 3, 4, 2));
    ASSERT_EQ(part.pixelWidth(), 4);
    ASSERT_EQ(part.pixelHeight(), 2);
    EXPECT_EQ(part.pixelAt(0, 0), image.pixelAt(2, 3));
    // The last pixel of the part: 2 + 3 = 5 across and 3 + 1 = 4 down in the source.
    EXPECT_EQ(part.pixelAt(3, 1), image.pixelAt(5, 4));
    EXPECT_EQ(part.scale(), 2);

    const Image points = image.croppedTo(Rect(1, 1, 2, 2));  // points: pixels (2, 2)-(6, 6)
    ASSERT_EQ(points.pixelWidth(), 4);
    EXPECT_EQ(points.pixelAt(0, 0), image.pixelAt(2, 2));

    // The rectangle reaches far past the edges; 10 - 8 = 2 columns and 8 - 6 = 2 rows are left.
    const Image clipped = image.croppedToPixels(Rect(8, 6, 100, 100));
    EXPECT_EQ(clipped.pixelWidth(), 2);
    EXPECT_EQ(clipped.pixelHeight(), 2);
    EXPECT_TRUE(image.croppedToPixels(Rect(20, 20, 5, 5)).isNull());
    EXPECT_TRUE(image.croppedToPixels(Rect(1, 1, 0, 5)).isNull());
}

TEST(ImageTransformTest, ScalesToASizeInPoints) {
    const Image red = Image::filled(Color::red(), {4, 4}, 2);
    // With no scale given the result keeps the source's 2, so 10 x 5 points become 20 x 10 pixels
    // and (19, 9) is the last one. Pure red in both corners shows that nothing from outside the
    // picture is blended in at the edges.
    const Image big = red.scaledTo({10, 5});
    EXPECT_EQ(big.size(), (Size{10, 5}));
    EXPECT_EQ(big.pixelWidth(), 20);
    EXPECT_EQ(big.colorAt(0, 0), Color::red());
    EXPECT_EQ(big.colorAt(19, 9), Color::red());
    const Image small = red.scaledTo({1, 1}, 1);
    EXPECT_EQ(small.pixelWidth(), 1);
    EXPECT_EQ(small.colorAt(0, 0), Color::red());
    EXPECT_TRUE(red.scaledTo({0, 3}).isNull());

    // Halving a two-colour picture averages neighbours.
    std::vector<std::uint32_t> stripes{Color::black().premultipliedARGB(), Color::white().premultipliedARGB()};
    const Image half = Image::fromPixels(2, 1, stripes).scaledTo({1, 1});
    // Black 0 and white 255 average to 127.5; the tolerance leaves room for the filter's rounding.
    EXPECT_NEAR(half.colorAt(0, 0).red255(), 128, 3);
}

TEST(ImageTransformTest, VariantsKeepPixelsAndRecordSettings) {
    const Image image = gfxtest::gradient(20, 10, 255, 2);
    const Image caps = image.resizable({1, 2, 3, 4}, Image::ResizingMode::Stretch);
    EXPECT_TRUE(caps.isResizable());
    EXPECT_EQ(caps.capInsets(), (gfx::EdgeInsets{1, 2, 3, 4}));
    EXPECT_EQ(caps.resizingMode(), Image::ResizingMode::Stretch);
    EXPECT_TRUE(caps.sharesPixelsWith(image));
    EXPECT_FALSE(image.isResizable());

    // Stretchable: right and bottom caps are what is left minus one pixel.
    const Image stretch = image.stretchable(4, 2);
    // Insets run top, left, bottom, right. The picture is 10 x 5 points and one pixel is 0.5
    // points, so the bottom is 5 - 2 - 0.5 = 2.5 and the right 10 - 4 - 0.5 = 5.5.
    EXPECT_EQ(stretch.capInsets(), (gfx::EdgeInsets{2, 4, 2.5, 5.5}));
    EXPECT_EQ(image.withRenderingMode(Image::RenderingMode::AlwaysTemplate).renderingMode(),
              Image::RenderingMode::AlwaysTemplate);
    EXPECT_TRUE(Image().resizable({1, 1, 1, 1}).isNull());
}

TEST(ImageTransformTest, AnimatedPicturesFromFrames) {
    const Image a = Image::filled(Color::red(), {2, 2});
    const Image b = Image::filled(Color::blue(), {2, 2});
    const Image movie = Image::animated({a, b, a}, 0.9);
    ASSERT_TRUE(movie.isAnimated());
    EXPECT_EQ(movie.frames().size(), 3u);
    // The number given is the time of the whole run, not of each frame.
    EXPECT_DOUBLE_EQ(movie.duration(), 0.9);
    EXPECT_EQ(movie.colorAt(0, 0), Color::red());
    EXPECT_FALSE(a.isAnimated());
    EXPECT_TRUE(Image::animated({}, 1).isNull());
    // One null frame makes the whole animation null; it is not skipped.
    EXPECT_TRUE(Image::animated({a, Image()}, 1).isNull());
    // A list of times must match the frames in number: one time for two frames is refused.
    EXPECT_TRUE(Image::animated({a, b}, std::vector<double>{0.1}).isNull());
}
