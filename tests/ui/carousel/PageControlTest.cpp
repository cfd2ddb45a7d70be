/*
 * Checks the dots of MCColoredPageControl through its state, its geometry, its rendered pixels and
 * the taps it receives. carouselDots builds a control with fixed sizes and colours, so that
 * positions can be worked out by hand. The rendering tests draw it at scale 2 and read single
 * pixels back through colorAt. PageLog acts as the delegate and notes the page at each notice,
 * which lets the tap test tell a reported selection from a tap that did nothing.
 */
#include "platform/graphics/Image.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "ui/MCColoredPageControl.h"

#include <optional>
#include <vector>

namespace {

// Reads the page from the control during the call, so a logged value also shows that the control
// had already moved to that page when it told its delegate.
struct PageLog : ColoredPageControlDelegate {
    void pageControlPageDidChange(MCColoredPageControl& control) override { pages.push_back(control.currentPage()); }
    std::vector<long> pages;
};

// Width 5 and spacing 3 give a pitch of 8 from dot to dot. The page count is set before the
// current page, because setCurrentPage clamps to the count in force at that moment.
std::shared_ptr<MCColoredPageControl> carouselDots(long pages, long current) {
    auto dots = MCColoredPageControl::create({0, 0, 100, 26});
    dots->dotWidth = 5;
    dots->dotSpacing = 3;
    dots->currentPageDotColor = gfx::Color::red();
    dots->otherPageDotColor = gfx::Color::blue();
    dots->setNumberOfPages(pages);
    dots->setCurrentPage(current);
    return dots;
}

// The colour at the centre of a point-sized area, read from a 2x picture.
gfx::Color colorAt(const gfx::Image& image, double x, double y) {
    // The cast drops the fraction, which picks the pixel containing the point: x 45.75 gives 91.5
    // and reads column 91.
    return image.colorAt(static_cast<int>(x * 2), static_cast<int>(y * 2));
}

}  // namespace

TEST(PageControlTest, CurrentPageIsClampedToThePages) {
    struct Case {
        long pages;
        long requested;
        long expected;
    };
    // A request past the end goes to the last page and a negative one to page 0; without pages the
    // current page is -1. A negative count is kept as 0, so {-2, 0} also ends at -1.
    const std::vector<Case> cases{{3, 9, 2}, {3, -4, 0}, {3, 1, 1}, {0, 5, -1}, {-2, 0, -1}, {1, 1, 0}};
    for (const auto& c : cases) {
        auto dots = MCColoredPageControl::create();
        dots->setNumberOfPages(c.pages);
        dots->setCurrentPage(c.requested);
        EXPECT_EQ(dots->numberOfPages(), std::max(c.pages, 0L));
        EXPECT_EQ(dots->currentPage(), c.expected) << c.pages << " pages, asked for " << c.requested;
    }
    // Shrinking the count clamps the page already chosen: page 4 of 5 becomes 1 with two pages and
    // -1 with none.
    auto dots = MCColoredPageControl::create();
    dots->setNumberOfPages(5);
    dots->setCurrentPage(4);
    dots->setNumberOfPages(2);
    EXPECT_EQ(dots->currentPage(), 1);
    dots->setNumberOfPages(0);
    EXPECT_EQ(dots->currentPage(), -1);
}

TEST(PageControlTest, DefaultsAreThePlatformsAndTheBackgroundIsClear) {
    auto dots = MCColoredPageControl::create({0, 0, 50, 20});
    EXPECT_TRUE(dots->touchEnabled);
    EXPECT_FALSE(dots->showProgress);
    EXPECT_EQ(dots->dotType, 0);
    EXPECT_EQ(dots->currentPage(), 0);
    EXPECT_EQ(dots->currentPageDotColor, gfx::Color::black());
    EXPECT_EQ(dots->otherPageDotColor, gfx::Color::gray());
    EXPECT_EQ(dots->dotWidth, 7);
    EXPECT_EQ(dots->dotSpacing, 7);
    // The shadow defaults are compared with the control's own layer instead of literals, so they
    // must follow whatever the layer starts with.
    EXPECT_EQ(dots->dotShadowAlpha, dots->layer()->shadowOpacity());
    EXPECT_EQ(dots->dotShadowRadius, dots->layer()->shadowRadius());
    EXPECT_EQ(dots->dotShadowOffset, dots->layer()->shadowOffset());
    EXPECT_FALSE(dots->dotShadowColor);
    EXPECT_TRUE(!dots->backgroundColor() || dots->backgroundColor()->isClear());
}

TEST(PageControlTest, ThreeDotsMakeACentredRowTwentyOneWide) {
    auto dots = carouselDots(3, 1);
    // Three dots of 5 and two gaps of 3 make 21. Centred in 100 x 26, the row starts at x (100 -
    // 21) / 2 = 39.5 and y (26 - 5) / 2 = 10.5; dot 2 lies two pitches further, at 39.5 + 16 =
    // 55.5.
    EXPECT_EQ(dots->rowWidth(), 21);
    EXPECT_EQ(dots->dotRect(0), (gfx::Rect{39.5, 10.5, 5, 5}));
    EXPECT_EQ(dots->dotRect(2), (gfx::Rect{55.5, 10.5, 5, 5}));
    EXPECT_TRUE(ui::renderToPNG(dots, qvtest::appHome() / "page-dots.png", 2));
    const gfx::Image picture = ui::renderToImage(dots, 2);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(colorAt(picture, 42, 13), gfx::Color::blue());
    EXPECT_EQ(colorAt(picture, 50, 13), gfx::Color::red());
    EXPECT_EQ(colorAt(picture, 58, 13), gfx::Color::blue());
    EXPECT_TRUE(colorAt(picture, 45.75, 13).isClear());  // the gap between dots 0 and 1
    EXPECT_TRUE(colorAt(picture, 38.5, 13).isClear());   // left of the row
    EXPECT_TRUE(colorAt(picture, 61.5, 13).isClear());   // right of the row
}

TEST(PageControlTest, DotColoursAndShapes) {
    struct Case {
        bool progress;
        int type;
        std::vector<std::optional<gfx::Color>> centres;  // none: nothing drawn
        bool squareCorners;
    };
    const auto red = gfx::Color::red();
    const auto blue = gfx::Color::blue();
    // Page 2 of four is current. With progress on, the dots before it take its colour as well.
    // Type 0 leaves a dot's corners clear, type 1 fills them and type 2 draws nothing.
    const std::vector<Case> cases{
        {false, 0, {blue, blue, red, blue}, false},
        {true, 0, {red, red, red, blue}, false},
        {true, 1, {red, red, red, blue}, true},
        {false, 2, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, false},
    };
    for (const auto& c : cases) {
        auto dots = carouselDots(4, 2);
        dots->showProgress = c.progress;
        dots->dotType = c.type;
        const gfx::Image picture = ui::renderToImage(dots, 2);
        ASSERT_FALSE(picture.isNull());
        for (long i = 0; i < 4; ++i) {
            const gfx::Rect dot = dots->dotRect(i);
            const gfx::Color centre = colorAt(picture, dot.origin.x + 2.5, dot.origin.y + 2.5);
            // A quarter point inside the corner is the dot's outermost pixel at scale 2. A circle
            // 10 pixels wide misses that pixel, a square covers it.
            const gfx::Color corner = colorAt(picture, dot.origin.x + 0.25, dot.origin.y + 0.25);
            if (!c.centres[i]) {
                EXPECT_TRUE(centre.isClear()) << "type " << c.type;
                continue;
            }
            EXPECT_EQ(centre, *c.centres[i]) << "dot " << i << " type " << c.type << " progress " << c.progress;
            EXPECT_EQ(corner.isClear(), !c.squareCorners) << "dot " << i << " type " << c.type;
        }
    }
}

TEST(PageControlTest, ShadowIsDrawnOnlyWithAColour) {
    auto dots = carouselDots(1, 0);
    dots->dotShadowAlpha = 1;
    // The single dot spans y 10.5 to 15.5, so an offset of 6 puts its shadow at 16.5 to 21.5, with
    // the probe at 19 in the middle. Radius 0 keeps blur out of the sample.
    dots->dotShadowRadius = 0;
    dots->dotShadowOffset = {0, 6};
    const gfx::Point below{50, 19};  // under the dot, where the shadow falls
    EXPECT_TRUE(colorAt(ui::renderToImage(dots, 2), below.x, below.y).isClear());
    dots->dotShadowColor = gfx::Color::green();
    const gfx::Color shadow = colorAt(ui::renderToImage(dots, 2), below.x, below.y);
    EXPECT_FALSE(shadow.isClear());
    EXPECT_GT(shadow.g, shadow.r);
}

TEST(PageControlTest, TapsOnDotsSelectTheirPage) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto dots = carouselDots(3, 0);
    window->addSubview(dots);
    auto log = std::make_shared<PageLog>();
    dots->delegate = log;
    // Pitch 8, row from x 38 to 62 and y 9 to 17 (a pitch high, round the centre 50, 13).
    struct Case {
        gfx::Point point;
        std::optional<long> page;
    };
    // The page is the number of whole pitches from x 38: 45.9 is 7.9 in and gives 0, 46 is 8 in
    // and gives 1, and 62 is already outside. The bottom edge, y 17, still counts as inside.
    const std::vector<Case> cases{
        {{38, 13}, 0},  {{45.9, 13}, 0}, {{46, 13}, 1},  {{61.9, 13}, 2}, {{62, 13}, {}},
        {{37.9, 13}, {}}, {{50, 8.9}, {}}, {{50, 9}, 1}, {{50, 17}, 1},     {{50, 17.2}, {}},
    };
    for (const auto& c : cases) {
        // The log is emptied before the page is put back, so a notice sent by setCurrentPage
        // itself would fail the case. A tap on the page that is already current is still reported,
        // as the first two cases expect.
        log->pages.clear();
        dots->setCurrentPage(0);
        window->tap(c.point);
        if (c.page) {
            EXPECT_EQ(log->pages, std::vector<long>{*c.page}) << c.point.x << ", " << c.point.y;
        } else {
            EXPECT_TRUE(log->pages.empty()) << c.point.x << ", " << c.point.y;
            EXPECT_EQ(dots->currentPage(), 0);
        }
    }
    log->pages.clear();
    dots->touchEnabled = false;
    window->tap({58, 13});
    EXPECT_TRUE(log->pages.empty());
    EXPECT_EQ(dots->currentPage(), 0);
    dots->touchEnabled = true;
    // Touches are enabled again here, yet without a delegate the tap leaves the page at 0.
    dots->delegate.reset();
    window->tap({58, 13});
    EXPECT_EQ(dots->currentPage(), 0);
}
