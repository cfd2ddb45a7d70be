/*
 * Checks the functions that put text or a second picture onto a picture: a comment band above a
 * screenshot, marks placed by position number and margin, corner logos, a translucent overlay and
 * the image view helper. Flat source colours make each result readable from a few pixels, taken
 * just inside and just outside the expected mark. Text is not compared letter by letter; its dark
 * pixels are counted in a region.
 */
#include "core/ImageWatermarks.h"

#include "platform/ui/controls/ImageView.h"

#include <gtest/gtest.h>

namespace {

using gfx::Color;
using gfx::Image;

bool watermarkColorsNear(const Color& a, const Color& b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Pixels visibly darker than white inside a rectangle of pixels.
int inkIn(const Image& image, int x0, int y0, int x1, int y1) {
    // A pixel counts when it is more than half opaque and its channels sum to less than 2.4, an
    // average below 0.8. Pure red sums to 1 and would count too, so the rectangle has to stay
    // inside the white band.
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = image.colorAt(x, y);
            if (c.a > 0.5 && c.r + c.g + c.b < 2.4) ++ink;
        }
    }
    return ink;
}

TEST(ImageWatermarks, CommentPictureCarriesAWhiteBandWithTheTitleAboveTheScreenshot) {
    const Image screenshot = Image::filled(Color::red(), {320, 100});
    const Image comment = imageWithStringWaterMark(screenshot, "好球", gfx::Point{99, 99}, Color::gray(),
                                                   gfx::Font::systemFont(40));
    // The band adds 60 points above the screenshot: 60 + 100 = 160. At scale 2 it ends at pixel
    // row 120, so row 124 already shows the screenshot.
    ASSERT_EQ(comment.size(), (gfx::Size{320, 160}));
    ASSERT_EQ(comment.scale(), 2);
    EXPECT_TRUE(watermarkColorsNear(comment.colorAt(600, 100), Color::white()));  // the band, right of the text
    EXPECT_TRUE(watermarkColorsNear(comment.colorAt(320, 124), Color::red()));     // the screenshot starts at 60 points
    EXPECT_TRUE(watermarkColorsNear(comment.colorAt(600, 318), Color::red()));
    // The text starts at the top left, although the point passed in is {99, 99}. Each line takes
    // 20 points, which is 40 pixel rows.
    EXPECT_GT(inkIn(comment, 0, 0, 300, 40), 50);    // "Quorvex评论:" on the first line
    EXPECT_GT(inkIn(comment, 0, 40, 100, 80), 10);   // the comment on the second
    EXPECT_EQ(inkIn(comment, 300, 40, 600, 80), 0);  // nothing after a short comment
}

// 0 to 3 are the corners top left, top right, bottom left and bottom right, and 4 is the centre;
// the values outside that range tried here act like 0. The margin is added with its sign, so
// moving in from the right or bottom needs a negative one: for 1, 100 - 20 - 5 = 75. The centre is
// (100 - 20) / 2 = 40 and (80 - 20) / 2 = 30.
TEST(ImageWatermarks, PlacementByPositionAndMargin) {
    const gfx::Rect picture{0, 0, 100, 80};
    const gfx::Size mark{20, 20};
    const struct {
        int direction;
        gfx::Point margin;
        gfx::Rect placed;
    } cases[] = {
        {0, {5, 5}, {5, 5, 20, 20}},        {1, {-5, 5}, {75, 5, 20, 20}},  {2, {5, -5}, {5, 55, 20, 20}},
        {3, {-10, -10}, {70, 50, 20, 20}},  {4, {0, 0}, {40, 30, 20, 20}},  {7, {3, 4}, {3, 4, 20, 20}},
        {-1, {0, 0}, {0, 0, 20, 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rectWithRect(picture, mark, c.direction, c.margin), c.placed) << c.direction;
        // Only the rectangle's size counts.
        EXPECT_EQ(rectWithRect(picture.offsetBy(33, 44), mark, c.direction, c.margin), c.placed) << c.direction;
    }
}

TEST(ImageWatermarks, MarkImagesAtTheirOwnOrAGivenSize) {
    const Image photo = Image::filled(Color::red(), {100, 80});
    const Image mark = Image::filled(Color::green(), {20, 20});
    // A size of {0, 0} means the mark's own size. At position 3 the mark covers x from 100 - 20 -
    // 10 = 70 to 90 and y from 50 to 70; the three samples lie inside it, beyond it and to its
    // left.
    const Image own = waterWithWaterImage(photo, mark, 3, {0, 0}, {-10, -10});
    EXPECT_TRUE(watermarkColorsNear(own.colorAt(2 * 75, 2 * 55), Color::green()));
    EXPECT_TRUE(watermarkColorsNear(own.colorAt(2 * 95, 2 * 75), Color::red()));
    EXPECT_TRUE(watermarkColorsNear(own.colorAt(2 * 65, 2 * 55), Color::red()));
    // The given size stretches the square mark to 40 x 10, so (35, 5) is covered and (5, 15) lies
    // below it.
    const Image sized = waterWithWaterImage(photo, mark, 0, {40, 10}, {0, 0});
    EXPECT_TRUE(watermarkColorsNear(sized.colorAt(2 * 35, 2 * 5), Color::green()));
    EXPECT_TRUE(watermarkColorsNear(sized.colorAt(2 * 5, 2 * 15), Color::red()));
}

TEST(ImageWatermarks, Composition) {
    const Image wide = Image::filled(Color::blue(), {300, 50});
    const Image logoText = imageWithLogoText(wide, "Quorvex");
    // The source is 300 wide, but the result is 200 wide with the height unchanged.
    EXPECT_EQ(logoText.size(), (gfx::Size{200, 50}));
    EXPECT_EQ(logoText.scale(), 1);

    const Image logo = Image::filled(Color::green(), {10, 10});
    const Image cornered = imageWithLogoImage(Image::filled(Color::red(), {40, 30}), logo);
    EXPECT_EQ(cornered.size(), (gfx::Size{40, 30}));
    // The logo fills the bottom right corner, x from 30 to 40 and y from 20 to 30. The next two
    // samples lie to its left and above it.
    EXPECT_TRUE(watermarkColorsNear(cornered.colorAt(35, 25), Color::green()));
    EXPECT_TRUE(watermarkColorsNear(cornered.colorAt(25, 25), Color::red()));
    EXPECT_TRUE(watermarkColorsNear(cornered.colorAt(35, 15), Color::red()));

    const Image blended = imageWithTransImage(Image::filled(Color::gray(), {20, 20}), Image::filled(Color::white(), {20, 5}));
    // The overlay is 5 high and sits at the bottom, rows 15 to 20. Row 5 must keep its colour,
    // while row 17 must get lighter.
    EXPECT_TRUE(watermarkColorsNear(blended.colorAt(10, 5), Color::gray()));
    EXPECT_GT(blended.colorAt(10, 17).r, Color::gray().r + 0.1);  // the overlay lightens the bottom band
}

TEST(ImageWatermarks, ImageViewShowsThePictureWithTheMarkInItsBounds) {
    auto view = ui::ImageView::create({50, 50, 40, 30});
    setImage(*view, Image::filled(Color::red(), {10, 10}), Image::filled(Color::green(), {5, 5}),
             gfx::Rect{30, 20, 10, 10});
    const Image& shown = view->image();
    // The composed picture takes the view's size, not the 10 x 10 of the source. The mark's
    // rectangle is in the view's own coordinates: pixel (70, 50) is point (35, 25), inside {30,
    // 20, 10, 10}.
    ASSERT_EQ(shown.size(), (gfx::Size{40, 30}));
    EXPECT_TRUE(watermarkColorsNear(shown.colorAt(10, 10), Color::red()));
    EXPECT_TRUE(watermarkColorsNear(shown.colorAt(70, 50), Color::green()));
}

}  // namespace
