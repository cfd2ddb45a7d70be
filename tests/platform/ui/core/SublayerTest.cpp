/*
 * Checks how layers placed under other layers are held, refused and drawn, and how a text layer
 * measures and draws its string. The tree test looks at pointers alone, while the drawing tests
 * hang layers on a view's own layer, render the view to an image and sample pixels. The picture is
 * taken at scale 2, so positions in points are doubled before a pixel is read. The text tests
 * install a fixed-width measurer first, which makes sizes and ink positions computable by hand.
 */
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/Image.h"
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/TextLayer.h"
#include "platform/ui/core/View.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using gfx::Color;

std::shared_ptr<ui::Layer> coloured(const gfx::Rect& frame, const Color& color) {
    auto layer = ui::Layer::create();
    // Must come before the setters: it stays in force until the return, so frame and colour are
    // both set with actions disabled.
    ui::ActionsDisabled off;
    layer->setFrame(frame);
    layer->setBackgroundColor(color);
    return layer;
}

// Reads the colour at a point (in points) of a picture rendered at scale 2.
Color at(const gfx::Image& image, double x, double y) {
    // Doubling lands on the top left pixel of the point's 2 x 2 block, so (17, 7) reads pixel (34,
    // 14).
    return image.colorAt(static_cast<int>(x * 2), static_cast<int>(y * 2));
}

// Allows just under 0.02 per channel, about 5 steps of 255, so small rounding in the rendered
// pixels does not fail a check. Alpha is compared too.
bool near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02 &&
           std::abs(a.a - b.a) < 0.02;
}

TEST(Sublayers, AreKeptInOrderAndMoveBetweenSuperlayers) {
    auto parent = ui::Layer::create();
    auto other = ui::Layer::create();
    auto first = ui::Layer::create();
    auto second = ui::Layer::create();
    ASSERT_TRUE(parent->addSublayer(first));
    ASSERT_TRUE(parent->addSublayer(second));
    EXPECT_EQ(parent->sublayers(), (std::vector<std::shared_ptr<ui::Layer>>{first, second}));
    EXPECT_EQ(first->superlayer(), parent);

    // Adding elsewhere takes the layer out of its former superlayer.
    ASSERT_TRUE(other->addSublayer(first));
    EXPECT_EQ(parent->sublayers(), (std::vector<std::shared_ptr<ui::Layer>>{second}));
    EXPECT_EQ(first->superlayer(), other);

    second->removeFromSuperlayer();
    EXPECT_TRUE(parent->sublayers().empty());
    EXPECT_FALSE(second->superlayer());
    second->removeFromSuperlayer();  // nothing to leave

    // Refused: none, itself, an ancestor, a view's own layer.
    EXPECT_FALSE(parent->addSublayer(nullptr));
    EXPECT_FALSE(first->addSublayer(first));
    // other has held first since the move above, so this would close a loop in the tree.
    EXPECT_FALSE(first->addSublayer(other));
    auto view = ui::View::create({0, 0, 10, 10});
    EXPECT_FALSE(parent->addSublayer(view->layer()));
    EXPECT_TRUE(parent->sublayers().empty());
}

TEST(Sublayers, DrawOverTheViewsSubviewsAtTheirFrameAndInsideItsClip) {
    auto root = ui::View::create({0, 0, 40, 20});
    root->setBackgroundColor(Color::white());
    root->setClipsToBounds(true);
    auto child = ui::View::create({0, 0, 20, 20});
    child->setBackgroundColor(Color::red());
    root->addSubview(child);
    // Blue over the red child's right half and beyond the root's right edge; a green layer
    // nested in it.
    auto blue = coloured({10, 0, 40, 20}, Color::blue());
    // Nested at (5, 5) in a layer that starts at x 10, the green square covers x 15 to 20 and y 5
    // to 10 of the root, which is where (17, 7) falls.
    blue->addSublayer(coloured({5, 5, 5, 5}, Color::green()));
    root->layer()->addSublayer(blue);
    auto hidden = coloured({0, 0, 5, 5}, Color::black());
    hidden->setHidden(true);
    root->layer()->addSublayer(hidden);

    const gfx::Image picture = ui::renderToImage(root);
    EXPECT_TRUE(near(at(picture, 5, 10), Color::red()));
    EXPECT_TRUE(near(at(picture, 12, 2), Color::blue()));
    EXPECT_TRUE(near(at(picture, 17, 7), Color::green()));
    // (1, 1) lies under the hidden black layer, so red here shows that a hidden layer paints
    // nothing.
    EXPECT_TRUE(near(at(picture, 1, 1), Color::red()));
}

class TextLayers : public ::testing::Test {
protected:
    // The measurer is installed globally, so TearDown has to undo it, or later tests would measure
    // with fixed widths.
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
    void TearDown() override { gfx::TextMeasurer::resetForTesting(); }
};

TEST_F(TextLayers, HaveThePlatformsDefaultsAndMeasureTheirStringUnwrapped) {
    auto text = ui::TextLayer::create();
    EXPECT_EQ(text->fontSize(), 36);
    EXPECT_EQ(text->alignmentMode(), ui::kAlignmentNatural);
    EXPECT_EQ(text->foregroundColor(), Color::white());
    EXPECT_EQ(text->preferredFrameSize(), (gfx::Size{0, 0}));

    // The face's own size gives way to fontSize: 0.5 em per Latin and 1 em per CJK character,
    // lines 1.2 em.
    text->setFont(gfx::Font::systemFont(30));
    text->setFontSize(10);
    // Two CJK characters at 10 and three Latin ones at 5, the space included, make 35; one line is
    // 12 high.
    text->setString("好球 ab");
    EXPECT_EQ(text->drawingFont().pointSize(), 10);
    EXPECT_EQ(text->preferredFrameSize(), (gfx::Size{35, 12}));
    // The widest line counts: two characters give 20, and two lines of 12 give 24.
    text->setString("好\n好好");
    EXPECT_EQ(text->preferredFrameSize(), (gfx::Size{20, 24}));
    text->setFontSize(0);  // not a size
    EXPECT_EQ(text->fontSize(), 10);
}

TEST_F(TextLayers, DrawTheirStringInTheForegroundColourByTheAlignment) {
    // Two squares of 16 points make 32 points of text in an 80 point layer: left spans 0 to 32
    // with its middle at 16, centred 24 to 56 at 40, right 48 to 80 at 64.
    struct Case {
        const char* mode;
        double inkMiddle;  // where the glyphs' ink centres (points)
    } cases[] = {{ui::kAlignmentLeft, 16}, {ui::kAlignmentCenter, 40}, {ui::kAlignmentRight, 64}};
    for (const auto& c : cases) {
        auto root = ui::View::create({0, 0, 80, 20});
        root->setBackgroundColor(Color::white());
        auto text = ui::TextLayer::create();
        {
            ui::ActionsDisabled off;
            text->setFrame({0, 0, 80, 20});
        }
        text->setFontSize(16);
        text->setForegroundColor(Color::black());
        text->setAlignmentMode(c.mode);
        text->setString("■■");
        root->layer()->addSublayer(text);
        const gfx::Image picture = ui::renderToImage(root);
        int inked = 0;
        double sumX = 0;
        for (int x = 0; x < 160; ++x) {
            for (int y = 0; y < 40; ++y) {
                // Black text on white: a red channel of 0.5 or more counts as background.
                if (picture.colorAt(x, y).r >= 0.5) continue;
                ++inked;
                sumX += x / 2.0;
            }
        }
        // Leaves the test before the division below when nothing was drawn.
        ASSERT_GT(inked, 0) << c.mode;
        // The expected middles are 24 apart, so a tolerance of 8 cannot take one alignment for
        // another.
        EXPECT_NEAR(sumX / inked, c.inkMiddle, 8) << c.mode;
    }
}

}  // namespace
