/*
 * Draws small scenes into bitmap contexts and checks single pixels or pixel counts of the
 * resulting images, from fills and text to clips, tiling, shadows and rejected input. A test
 * typically sets state on a DrawingContext, draws, asks for an Image and probes it with colorAt.
 * Drawing takes points while probes take pixels, and the two differ by the context's scale. Text
 * tests get the expected line boxes from a text measurer, then look for ink inside and outside
 * them. The measurer is shared by the whole process, so the test that installs another one resets
 * it at its end.
 */
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/PangoTextMeasurer.h"
#include "tests/platform/graphics/GraphicsTestImages.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using gfx::BlendMode;
using gfx::Color;
using gfx::DrawingContext;
using gfx::Font;
using gfx::Image;
using gfx::Rect;

namespace {

// Alpha is tested along with the channels, because a clear pixel can have low channels too and
// must not count as ink.
bool isDark(const Color& c) { return c.a > 0.5 && c.r < 0.5 && c.g < 0.5 && c.b < 0.5; }

// Counts pixels of `image` in the pixel rect [x0, x1) x [y0, y1) that satisfy `test`.
template <typename Test>
int count(const Image& image, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    // The bounds are clamped to the bitmap, so a rect reaching past an edge counts only real
    // pixels, and an inverted or fully outside one gives 0.
    for (int y = std::max(0, y0); y < std::min(image.pixelHeight(), y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.pixelWidth(), x1); ++x) n += test(image.colorAt(x, y));
    }
    return n;
}

}  // namespace

TEST(DrawingContextTest, FillsExactColoursAtTheContextScale) {
    DrawingContext ctx({20, 10}, 2);
    ASSERT_TRUE(ctx.isValid());
    EXPECT_EQ(ctx.pixelWidth(), 40);
    EXPECT_EQ(ctx.pixelHeight(), 20);
    ctx.setFillColor(Color::rgb255(18, 32, 46));
    // At scale 2 the rect covers pixel columns 10 to 29 and rows 4 to 13. The probes below sit on
    // its first and last pixels and on the columns just outside, so an edge off by one pixel
    // fails.
    ctx.fillRect(Rect(5, 2, 10, 5));
    const Image image = ctx.makeImage();
    EXPECT_EQ(image.scale(), 2);
    EXPECT_EQ(image.size(), (gfx::Size{20, 10}));
    EXPECT_EQ(image.colorAt(10, 4), Color::rgb255(18, 32, 46));
    EXPECT_EQ(image.colorAt(29, 13), Color::rgb255(18, 32, 46));
    EXPECT_EQ(image.colorAt(9, 4), Color::clear());
    EXPECT_EQ(image.colorAt(30, 13), Color::clear());

    // Nothing is drawn here: an opaque context must start out black, not clear.
    DrawingContext opaque({4, 4}, 1, true);
    EXPECT_EQ(opaque.makeImage().colorAt(1, 1), Color::black());
}

// Taking the picture ends the context and gives the same pixels a copy would, the opaque
// context's alpha set; a context too large to hold its own bitmap still gives its picture.
TEST(DrawingContextTest, TakenPictureMatchesTheCopyAndEndsTheContext) {
    // 4097 x 4097 is 16,785,409 pixels, a little over 2^24 (16,777,216).
    const struct {
        gfx::Size size;
        double scale;
        bool opaque;
    } cases[] = {
        {{20, 10}, 2, false},
        {{7, 3}, 1, true},
        {{4097, 4097}, 1, true},
    };
    for (const auto& c : cases) {
        DrawingContext ctx(c.size, c.scale, c.opaque);
        ASSERT_TRUE(ctx.isValid());
        ctx.setFillColor(Color::rgb255(18, 32, 46, 0.5));
        ctx.fillRect(Rect(1, 1, 3, 2));
        // The copy has to come first, since taking the picture leaves the context invalid. The
        // half-transparent fill brings blended pixels into the comparison as well as untouched
        // ones.
        const Image copy = ctx.makeImage();
        const Image taken = std::move(ctx).takeImage();
        EXPECT_FALSE(ctx.isValid());  // NOLINT(bugprone-use-after-move): the taken context says it ended
        ASSERT_FALSE(taken.isNull());
        EXPECT_EQ(taken.scale(), c.scale);
        EXPECT_EQ(taken.size(), c.size);
        EXPECT_TRUE(std::equal(copy.pixels().begin(), copy.pixels().end(), taken.pixels().begin(), taken.pixels().end()))
            << c.size.width;
        // The fill starts at (1, 1), so pixel (0, 0) still shows the opaque context's own black.
        if (c.opaque) EXPECT_EQ(taken.colorAt(0, 0), Color::black());
    }
    // A context with no width has no bitmap to give, so its picture is null.
    EXPECT_TRUE(DrawingContext({0, 10}).takeImage().isNull());
}

TEST(DrawingContextTest, ChineseTextDrawsInsideItsRectOnly) {
    DrawingContext ctx({200, 90}, 2);
    ctx.setFillColor(Color::white());
    ctx.fillRect(Rect(0, 0, 200, 90));
    const Font font = Font::systemFont(18);
    const Rect box(20, 10, 160, 60);
    // The string is measured with the same font and width it is drawn with. Two lines are required
    // so that wrapping is exercised, and the height must fit the box, or ink below the box could
    // be a correct result.
    const auto measured = gfx::PangoTextMeasurer().measure("比赛直播：主队 2 : 1 客队", font, box.width());
    ASSERT_EQ(measured.lineCount, 2);
    ASSERT_LE(measured.size.height, box.height());
    ctx.drawText("比赛直播：主队 2 : 1 客队", font, Color::black(), box);
    const Image image = ctx.makeImage();
    ASSERT_TRUE(image.writePng(qvtest::appHome() / "text.png"));

    // The box (20, 10, 160, 60) in points is pixel columns 40 to 359 and rows 20 to 139 at scale
    // 2. Equal counts here and over the whole 400 x 180 bitmap mean that no dark pixel lies
    // outside it.
    const int inside = count(image, 40, 20, 360, 140, isDark);
    EXPECT_GT(inside, 300);
    const int total = count(image, 0, 0, 400, 180, isDark);
    EXPECT_EQ(total, inside) << "dark pixels outside the text rect";
    // The ink stays within the measured box.
    const int measuredRight = static_cast<int>(std::ceil((box.x() + measured.size.width) * 2)) + 1;
    // Points are doubled into pixels and rounded up, with one more pixel of slack for soft glyph
    // edges.
    const int measuredBottom = static_cast<int>(std::ceil((box.y() + measured.size.height) * 2)) + 1;
    EXPECT_EQ(count(image, 40, 20, measuredRight, measuredBottom, isDark), inside);
}

TEST(DrawingContextTest, TextAlignmentAndTruncationFollowTheLayout) {
    const Font font = Font::systemFont(12);
    // Returns the first and last pixel columns holding ink. The start values 1000 and -1 lie
    // outside the 120-pixel bitmap, so a drawing without ink returns them unchanged and fails for
    // each alignment: 1000 is not below 4, the midpoint 499.5 is not near 60, and -1 is not above
    // 115.
    auto inkSpan = [&](gfx::TextAlignment alignment) {
        DrawingContext ctx({120, 20});
        ctx.drawText("中文", font, Color::black(), Rect(0, 0, 120, 20), alignment);
        const Image image = ctx.makeImage();
        int left = 1000, right = -1;
        for (int y = 0; y < image.pixelHeight(); ++y) {
            for (int x = 0; x < image.pixelWidth(); ++x) {
                if (image.colorAt(x, y).a > 0.5) left = std::min(left, x), right = std::max(right, x);
            }
        }
        return std::make_pair(left, right);
    };
    const auto left = inkSpan(gfx::TextAlignment::Left);
    const auto center = inkSpan(gfx::TextAlignment::Center);
    const auto right = inkSpan(gfx::TextAlignment::Right);
    EXPECT_LT(left.first, 4);
    EXPECT_NEAR((center.first + center.second) / 2.0, 60, 3);
    EXPECT_GT(right.second, 115);

    // Two lines at most: nothing is drawn below the second line.
    DrawingContext ctx({60, 100});
    // Twenty ideographs at 12 points need about 240 points, some four lines of 60, so the limit of
    // two lines does cut the text.
    const std::string text = "一二三四五六七八九十一二三四五六七八九十";
    ctx.drawText(text, font, Color::black(), Rect(0, 0, 60, 100), gfx::TextAlignment::Left,
                 gfx::LineBreakMode::TruncateTail, 2);
    const auto layout = gfx::PangoTextMeasurer().layout(text, font, 60, gfx::LineBreakMode::TruncateTail, 2);
    const int bottom = static_cast<int>(std::ceil(layout.size.height));
    const Image image = ctx.makeImage();
    EXPECT_GT(count(image, 0, 0, 60, bottom, [](const Color& c) { return c.a > 0.5; }), 50);
    // Starts a row below the measured bottom and uses a lower alpha limit than the count above, so
    // even faint marks of a third line are found.
    EXPECT_EQ(count(image, 0, bottom + 1, 60, 100, [](const Color& c) { return c.a > 0.1; }), 0);
}

TEST(DrawingContextTest, TextIsDrawnInTheLinesOfTheInstalledMeasurer) {
    // This replaces the measurer for the whole process. The reset at the end keeps it from leaking
    // into later tests.
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    const Font font = Font::systemFont(10);  // fixed metrics: Latin 5 pt, lines 12 pt
    // Three lines of "iiii" by the fixed metrics; Pango's narrow "i" would fit them on two.
    const std::string text = "iiii iiii iiii";
    // Each word is 20 points wide and two words with their space are 45, over the width of 25, so
    // each word gets its own line. The final 0 sets no line limit.
    const auto layout = gfx::TextMeasurer::current()->layout(text, font, 25, gfx::LineBreakMode::WordWrap, 0);
    ASSERT_EQ(layout.lineCount, 3);
    DrawingContext ctx({40, 60});
    ctx.drawText(text, font, Color::black(), Rect(0, 0, 25, 60));
    const Image image = ctx.makeImage();
    const auto ink = [](const Color& c) { return c.a > 0.3; };
    // Each line owns a band of 12 pixel rows: 0 to 11, 12 to 23 and 24 to 35. The check that
    // follows starts at row 37, leaving row 36 as slack.
    for (int line = 0; line < 3; ++line) EXPECT_GT(count(image, 0, 12 * line, 40, 12 * line + 12, ink), 0) << line;
    EXPECT_EQ(count(image, 0, 37, 40, 60, ink), 0);

    // A shortened last line shows its ellipsis.
    DrawingContext cut({40, 60});
    cut.drawText(text, font, Color::black(), Rect(0, 0, 25, 60), gfx::TextAlignment::Left,
                 gfx::LineBreakMode::TruncateTail, 2);
    const Image shortened = cut.makeImage();
    // The second and last allowed line lies in rows 12 to 23. Ink from row 25 down would mean that
    // a third line was drawn.
    EXPECT_GT(count(shortened, 0, 12, 40, 24, ink), 0);
    EXPECT_EQ(count(shortened, 0, 25, 40, 60, ink), 0);
    gfx::TextMeasurer::resetForTesting();
}

TEST(DrawingContextTest, DestinationInKeepsTheImageShapeInTheFillColour) {
    // The tinting recipe: fill with the colour, then draw the picture with destination-in.
    std::vector<std::uint32_t> pixels(16, 0);
    // Indices run along rows of four: 5 and 6 are pixels (1, 1) and (2, 1), and 9 is (1, 2). Black
    // and white are both used, although only their alpha should matter.
    pixels[5] = pixels[6] = Color::black().premultipliedARGB();
    pixels[9] = Color::white().withAlpha(0.5).premultipliedARGB();
    const Image icon = Image::fromPixels(4, 4, pixels);

    DrawingContext ctx({8, 4});
    ctx.setFillColor(Color::red());
    ctx.fillRect(Rect(0, 0, 8, 4));
    // Destination-in keeps what is already there, scaled by the source's alpha. Opaque black
    // leaves full red, half-transparent white leaves red at alpha 128, and the empty pixels erase
    // it.
    ctx.drawImage(icon, Rect(0, 0, 4, 4), BlendMode::DestinationIn, 1);
    const Image tinted = ctx.makeImage();
    EXPECT_EQ(tinted.colorAt(1, 1), Color::red());
    EXPECT_EQ(tinted.colorAt(2, 1), Color::red());
    EXPECT_EQ(tinted.colorAt(0, 0), Color::clear());
    EXPECT_EQ(tinted.colorAt(1, 2).red255(), 255);
    EXPECT_NEAR(tinted.colorAt(1, 2).alpha255(), 128, 1);
    // Outside the picture's rect nothing changes.
    EXPECT_EQ(tinted.colorAt(6, 2), Color::red());
}

TEST(DrawingContextTest, BlendModesAndAlphaOnImages) {
    const Image gray = Image::filled(Color::white(0.5), {2, 2});
    DrawingContext ctx({2, 2});
    ctx.setFillColor(Color::rgb255(200, 100, 50));
    ctx.fillRect(Rect(0, 0, 2, 2));
    // Multiplying by half gray turns 200 into 100 and 100 into 50. In the right column the same
    // gray, 128, drawn at alpha 0.5 averages with 200 to 164.
    ctx.drawImage(gray, Rect(0, 0, 1, 2), BlendMode::Multiply, 1);
    ctx.drawImage(gray, Rect(1, 0, 1, 2), BlendMode::Normal, 0.5);
    const Image out = ctx.makeImage();
    EXPECT_NEAR(out.colorAt(0, 0).red255(), 100, 2);
    EXPECT_NEAR(out.colorAt(0, 0).green255(), 50, 2);
    EXPECT_NEAR(out.colorAt(1, 0).red255(), (200 + 128) / 2, 2);
    EXPECT_EQ(gfx::blendModeFromNumber(22), BlendMode::DestinationIn);
    EXPECT_EQ(gfx::blendModeFromNumber(3), BlendMode::Overlay);
    // A number that stands for no mode falls back to Normal instead of failing.
    EXPECT_EQ(gfx::blendModeFromNumber(99), BlendMode::Normal);
}

TEST(DrawingContextTest, ClipsAndArcsFollowThePlatformConventions) {
    DrawingContext ctx({20, 20});
    ctx.save();
    // The ellipse touches the sides of the 20 x 20 square but leaves its corner pixels outside, so
    // the full-size fill must not reach them.
    ctx.clipToEllipse(Rect(0, 0, 20, 20));
    ctx.setFillColor(Color::blue());
    ctx.fillRect(Rect(0, 0, 20, 20));
    ctx.restore();
    Image image = ctx.makeImage();
    EXPECT_EQ(image.colorAt(10, 10), Color::blue());
    EXPECT_EQ(image.colorAt(0, 0), Color::clear());
    EXPECT_EQ(image.colorAt(19, 19), Color::clear());

    // A quarter sector from -90°: with the flag clear it sweeps clockwise on screen (towards the
    // right half), with the flag set counter-clockwise (towards the left half).
    auto sector = [](bool clockwise) {
        DrawingContext c({20, 20});
        c.setFillColor(Color::black());
        c.beginPath();
        // Starting at the centre makes the arc join it with a straight line, and closing the path
        // adds the line back. The fill is then a wedge, not just the area between arc and chord.
        c.moveTo({10, 10});
        c.addArc({10, 10}, 9, -std::numbers::pi / 2, 0, clockwise);
        c.closePath();
        c.fillCurrentPath();
        return c.makeImage();
    };
    const Image clear = sector(false);
    // Pixel (14, 5) is up and to the right of the centre, (5, 14) down and to the left. With the
    // flag clear the wedge is the upper-right quarter. With it set the path runs the long way
    // round, 270 degrees, and fills the other three quarters.
    EXPECT_EQ(clear.colorAt(14, 5), Color::black());
    EXPECT_EQ(clear.colorAt(5, 14), Color::clear());
    const Image set = sector(true);
    EXPECT_EQ(set.colorAt(14, 5), Color::clear());
    EXPECT_EQ(set.colorAt(5, 14), Color::black());
}

TEST(DrawingContextTest, TransformsStackWithSaveAndRestore) {
    DrawingContext ctx({10, 10}, 3);
    ctx.save();
    ctx.translate(5, 0);
    // The new scale acts before the translation already in place, so x maps to 0.5x + 5. In the
    // other order the offset would shrink to 2.5. The context's own scale of 3 does not show in
    // transform().
    ctx.scaleBy(0.5, 0.5);
    EXPECT_EQ(ctx.transform(), (gfx::AffineTransform{0.5, 0, 0, 0.5, 5, 0}));
    ctx.setFillColor(Color::green());
    ctx.fillRect(Rect(0, 0, 10, 10));  // covers (5, 0)-(10, 5) in points
    ctx.scaleBy(0, 1);                 // singular: ignored
    EXPECT_EQ(ctx.transform(), (gfx::AffineTransform{0.5, 0, 0, 0.5, 5, 0}));
    ctx.restore();
    ctx.restore();  // unbalanced: ignored
    EXPECT_TRUE(ctx.transform().isIdentity());
    ctx.fillRect(Rect(0, 9, 1, 1));  // the fill colour was restored too: black
    const Image image = ctx.makeImage();
    // Probes are in pixels at scale 3. The green area is columns 15 to 29 of rows 0 to 14, so (20,
    // 5) is inside and (10, 5) is not. The last rect, at point (0, 9), fills columns 0 to 2 of
    // rows 27 to 29.
    EXPECT_EQ(image.colorAt(20, 5), Color::green());
    EXPECT_EQ(image.colorAt(10, 5), Color::clear());
    EXPECT_EQ(image.colorAt(1, 28), Color::black());
}

TEST(DrawingContextTest, ResizableImagesKeepTheirCaps) {
    // 6 x 6: a 2-pixel red border around a 2 x 2 blue middle.
    std::vector<std::uint32_t> pixels(36, Color::red().premultipliedARGB());
    for (int y = 2; y < 4; ++y) {
        for (int x = 2; x < 4; ++x) pixels[y * 6 + x] = Color::blue().premultipliedARGB();
    }
    const Image framed = Image::fromPixels(6, 6, pixels).resizable({2, 2, 2, 2}, Image::ResizingMode::Stretch);
    DrawingContext ctx({30, 20});
    // Only the middle may grow: it spans columns 2 to 27 and rows 2 to 17, while the border stays
    // 2 wide. Plain scaling would widen the left border fivefold to 10 columns, and the probe at
    // (3, 10) would find red instead of blue.
    ctx.drawImage(framed, Rect(0, 0, 30, 20));
    const Image out = ctx.makeImage();
    EXPECT_EQ(out.colorAt(0, 0), Color::red());
    EXPECT_EQ(out.colorAt(1, 10), Color::red());
    EXPECT_EQ(out.colorAt(28, 18), Color::red());
    EXPECT_EQ(out.colorAt(3, 10), Color::blue());
    EXPECT_EQ(out.colorAt(15, 10), Color::blue());
    EXPECT_EQ(out.colorAt(26, 16), Color::blue());
    EXPECT_EQ(out.colorAt(15, 1), Color::red());

    // Tiled middles repeat at their own size.
    const Image tiled = Image::fromPixels(6, 6, pixels).resizable({2, 2, 2, 2});
    DrawingContext tiles({30, 20});
    tiles.drawImage(tiled, Rect(0, 0, 30, 20));
    EXPECT_EQ(tiles.makeImage().colorAt(15, 10), Color::blue());
    EXPECT_EQ(tiles.makeImage().colorAt(0, 0), Color::red());
}

// One fill covers the rect with copies of the picture every tile from the tile's own place,
// those before it and above it included; nothing outside the rect is drawn.
TEST(DrawingContextTest, TiledPicturesRepeatFromTheirTileOverTheRect) {
    // 2 x 1: red, then blue.
    const Image pair = Image::fromPixels(2, 1, {Color::red().premultipliedARGB(), Color::blue().premultipliedARGB()});
    DrawingContext ctx({12, 4});
    // The tile starts at x = 3 and is 2 wide, so copies start at -1, 1, 3, 5, 7 and 9. The copy at
    // -1 shows only its blue half, in column 0. The one at 9 shows only its red half, as column 10
    // is past the rect.
    ctx.drawImageTiled(pair, Rect(0, 0, 10, 4), Rect(3, 2, 2, 1));
    const Image out = ctx.makeImage();
    for (int y = 0; y < 4; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(out.colorAt(3, y), Color::red());
        EXPECT_EQ(out.colorAt(4, y), Color::blue());
        EXPECT_EQ(out.colorAt(0, y), Color::blue());
        EXPECT_EQ(out.colorAt(1, y), Color::red());
        EXPECT_EQ(out.colorAt(9, y), Color::red());
        EXPECT_EQ(out.colorAt(10, y).a, 0);
    }
    // A tile larger than the picture stretches every copy.
    DrawingContext large({8, 8});
    // The 1 x 1 picture has to fill each 4 x 4 tile. Pixel (6, 7) lies in the second copy both
    // across and down.
    large.drawImageTiled(Image::filled(Color::green(), {1, 1}), Rect(0, 0, 8, 8), Rect(0, 0, 4, 4));
    EXPECT_EQ(large.makeImage().colorAt(6, 7), Color::green());
}

TEST(DrawingContextTest, StretchedTranslucentPanelsShowNoSeamAtFractionalEdges) {
    const Color panel = Color::rgb255(30, 30, 30, 230.0 / 255);
    const Image image = Image::filled(panel, {40, 60}, 2).stretchable(0, 20);
    for (const double top : {0.0, 0.25, 0.5, 0.7}) {
        SCOPED_TRACE(top);
        DrawingContext ctx({60, 200});
        // If the parts of the image met at a fractional edge and were blended separately, the
        // shared row would come out too thin: two half coverages of alpha 230 give about 178.
        ctx.drawImage(image, Rect(3.3, top, 50, 190.4));
        const Image out = ctx.makeImage();
        // Rows 2 to 187 lie wholly inside the rect for each offset tried, so the soft outer edges
        // stay out of the check.
        for (int y = 2; y < 188; ++y) EXPECT_NEAR(out.colorAt(20, y).alpha255(), 230, 1) << y;
    }
}

TEST(DrawingContextTest, ImagesDrawUprightAndTinted) {
    std::vector<std::uint32_t> pixels(4, Color::white().premultipliedARGB());
    pixels[0] = Color::red().premultipliedARGB();
    // Turning the picture by 180 degrees moves its red pixel from (0, 0) to (1, 1).
    const Image turned = Image::fromPixels(2, 2, pixels).withOrientation(Image::Orientation::Down);
    DrawingContext ctx({4, 2});
    ctx.drawImage(turned, gfx::Point{0, 0});
    // The tint uses the picture only as a shape: its red pixel and its white ones all come out
    // green.
    ctx.drawImageTinted(Image::fromPixels(2, 2, pixels), Rect(2, 0, 2, 2), Color::green());
    const Image out = ctx.makeImage();
    EXPECT_EQ(out.colorAt(1, 1), Color::red());
    EXPECT_EQ(out.colorAt(0, 0), Color::white());
    EXPECT_EQ(out.colorAt(2, 0), Color::green());
    EXPECT_EQ(out.colorAt(3, 1), Color::green());
}

TEST(DrawingContextTest, ShadowIsDrawnOffsetBelowTheShape) {
    DrawingContext ctx({40, 40});
    // The shape covers 5 to 25 on both axes, and its shadow, moved by 6, covers 11 to 31 before
    // blurring. Pixel (28, 28) is therefore in the shadow alone.
    ctx.setShadow({6, 6}, 2, Color::black().withAlpha(0.8));
    ctx.setFillColor(Color::white());
    ctx.fillRect(Rect(5, 5, 20, 20));
    const Image out = ctx.makeImage();
    EXPECT_EQ(out.colorAt(10, 10), Color::white());
    EXPECT_GT(out.colorAt(28, 28).a, 0.5);  // under the offset shape
    EXPECT_TRUE(isDark(out.colorAt(28, 28)));
    EXPECT_EQ(out.colorAt(2, 2).a, 0);      // the side away from the offset stays clear
    EXPECT_EQ(out.colorAt(38, 2).a, 0);
}

TEST(DrawingContextTest, StrokesDashesAndAntialiasing) {
    DrawingContext ctx({20, 20});
    ctx.setShouldAntialias(false);
    ctx.setStrokeColor(Color::blue());
    ctx.setLineWidth(2);
    ctx.setLineCap(gfx::LineCap::Butt);
    // Dashes of 4 on and 4 off paint columns 0 to 3, 8 to 11 and 16 to 19. Butt caps keep the gaps
    // full, where square caps would take a point from each side. The line at y = 10 is 2 wide and
    // covers rows 9 and 10, so row 12 stays clear.
    ctx.setLineDash(0, {4, 4});
    ctx.strokeLine({0, 10}, {20, 10});
    ctx.setLineDash(0, {-1, 2});  // invalid: back to solid
    ctx.strokeLine({0, 16}, {20, 16});
    const Image out = ctx.makeImage();
    EXPECT_EQ(out.colorAt(1, 10), Color::blue());
    EXPECT_EQ(out.colorAt(5, 10), Color::clear());
    EXPECT_EQ(out.colorAt(9, 10), Color::blue());
    // Column 5 falls in a gap of the earlier pattern, so blue here shows that the pattern was
    // dropped and not kept.
    EXPECT_EQ(out.colorAt(5, 16), Color::blue());
    EXPECT_EQ(out.colorAt(1, 12), Color::clear());
    int partial = 0;
    // The top byte of a packed pixel is its alpha, and a value strictly between 0 and 255 marks a
    // partly covered edge.
    for (auto p : out.pixels()) partial += (p >> 24) != 0 && (p >> 24) != 255;
    EXPECT_EQ(partial, 0);  // no anti-aliased edge pixels
}

TEST(DrawingContextTest, BadInputIsIgnored) {
    // With no width the context is invalid. Drawing on it has no effect, and the outcome shows
    // only in the null image and the false result of writePng.
    DrawingContext empty({0, 10});
    EXPECT_FALSE(empty.isValid());
    empty.fillRect(Rect(0, 0, 5, 5));
    empty.drawText("x", Font::systemFont(10), Color::black(), Rect(0, 0, 5, 5));
    EXPECT_TRUE(empty.makeImage().isNull());
    EXPECT_FALSE(empty.writePng(qvtest::appHome() / "empty.png"));

    DrawingContext ctx({10, 10});
    const double nan = std::nan("");
    // None of these calls may leave bad state behind: a NaN kept in the transform, for one, would
    // spoil the final red fill. That fill covers the whole bitmap, so the test looks at state
    // carried over, not at marks made on the way.
    ctx.translate(nan, 1);
    ctx.fillRect(Rect(nan, 0, 5, 5));
    ctx.setLineWidth(-3);
    ctx.setShadow({nan, 1}, 3, Color::black());
    ctx.drawImage(Image(), Rect(0, 0, 5, 5));
    ctx.strokeEllipse(Rect(0, 0, 1e300, 5));
    ctx.setFillColor(Color::red());
    ctx.fillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(ctx.makeImage().colorAt(5, 5), Color::red());
    ASSERT_TRUE(ctx.writePng(qvtest::appHome() / "red.png"));
    EXPECT_EQ(Image::fromFile(qvtest::appHome() / "red.png").colorAt(9, 9), Color::red());
}
