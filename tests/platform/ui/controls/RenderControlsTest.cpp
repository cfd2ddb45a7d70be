#include "platform/graphics/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>

using gfx::Color;

namespace {

bool near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02 &&
           std::abs(a.a - b.a) < 0.02;
}

}  // namespace

TEST(RenderControlsTest, AScreenOfControlsDrawsToAPicture) {
    auto screen = ui::View::create({0, 0, 200, 120});
    screen->setBackgroundColor(Color::white());

    auto button = ui::Button::create(gfx::Rect{0, 0, 100, 50});
    button->setBackgroundColor(Color::red());
    button->setTitle("OK", ui::ControlStates::Normal);
    screen->addSubview(button);

    auto sw = ui::Switch::create({110, 10, 0, 0});
    sw->setOn(true);
    screen->addSubview(sw);

    auto progress = ui::ProgressView::create(gfx::Rect{0, 80, 200, 2});
    progress->setTintColor(Color::blue());
    progress->setProgress(0.5);
    screen->addSubview(progress);

    auto label = ui::Label::create({0, 90, 200, 30});
    label->setText("Quorvex 比分");
    label->setFont(gfx::Font::boldSystemFont(20));
    screen->addSubview(label);

    const auto path = qvtest::appHome() / "controls.png";
    ASSERT_TRUE(ui::renderToPNG(screen, path, 1));
    ASSERT_TRUE(std::filesystem::exists(path));
    const gfx::Image picture = ui::renderToImage(screen, 1);
    ASSERT_EQ(picture.pixelWidth(), 200);

    EXPECT_TRUE(near(picture.colorAt(5, 5), Color::red()));                 // button background
    EXPECT_TRUE(near(picture.colorAt(116, 25), Color::fromHex(0x4CD964)));  // the switch's track, on
    EXPECT_TRUE(near(picture.colorAt(146, 25), Color::white()));            // its knob on the right
    EXPECT_TRUE(near(picture.colorAt(50, 81), Color::blue()));              // progress filled
    EXPECT_TRUE(near(picture.colorAt(150, 81), Color::fromHex(0xB8B8B8)));  // progress track
    int titleInk = 0;  // the custom button's white title on its red background
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 50; ++y) {
            if (picture.colorAt(x, y).g > 0.8) ++titleInk;
        }
    }
    EXPECT_GT(titleInk, 10);
    int inked = 0;
    for (int x = 0; x < 200; ++x) {
        for (int y = 92; y < 118; ++y) {
            if (picture.colorAt(x, y).r < 0.5) ++inked;
        }
    }
    EXPECT_GT(inked, 50);  // the label's black text
}

// A white-tinted segmented control on a coloured bar: the selected segment is filled white and its
// title shows the bar's colour, so it stays readable; the others are white on the bar.
TEST(RenderControlsTest, TheSelectedSegmentsTitleShowsTheColourBehindTheControl) {
    const Color bar = Color::rgb255(64, 140, 210);
    auto screen = ui::View::create({0, 0, 240, 40});
    screen->setBackgroundColor(bar);
    auto segments = ui::SegmentedControl::create({"新闻", "关注", "足球"});
    segments->setFrame({0, 5, 240, 30});
    segments->setTintColor(Color::white());
    segments->setSelectedSegmentIndex(1);
    screen->addSubview(segments);

    const gfx::Image picture = ui::renderToImage(screen, 1);
    int selectedInk = 0;  // pixels of the bar's colour inside the selected (white) segment
    for (int x = 82; x < 158; ++x) {
        for (int y = 8; y < 32; ++y) {
            if (picture.colorAt(x, y).r < 0.6) ++selectedInk;
        }
    }
    EXPECT_GT(selectedInk, 20);
    EXPECT_TRUE(near(picture.colorAt(84, 10), Color::white()));  // the selected segment's fill
}
