/*
 * Builds small view trees, renders them to bitmaps without a window, and checks single pixels
 * against the colours the geometry predicts. A shared sample tree serves the pixel, PNG and
 * snapshot tests, while the others build their own trees for borders, contents, masks, shadows and
 * running animations. Trees are drawn at scale 2, and the sampling helper turns points into pixels
 * with the same factor, so the two must change together. Sample points lie a little inside or
 * outside an edge, so that smoothing along the edge does not decide the result.
 */
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/core/View.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using gfx::Color;
using ui::View;

// The colour at a point (in points) of a picture rendered at scale 2.
Color at(const gfx::Image& image, double x, double y) {
    return image.colorAt(static_cast<int>(x * 2), static_cast<int>(y * 2));
}

// Compares channel by channel. On a scale of 0 to 1 the default tolerance is about 5 of 255 steps,
// which leaves room for 8-bit rounding and blending.
void expectColor(const Color& actual, const Color& expected, double tolerance = 0.02) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

std::shared_ptr<View> box(gfx::Rect frame, Color color) {
    auto v = View::create(frame);
    v->setBackgroundColor(color);
    return v;
}

// A small tree: white root 100 x 100; a red box; a clipped blue box with a rounded corner and
// a green child sticking out of it; a half-transparent black box; a yellow box turned 45°.
std::shared_ptr<View> sampleTree() {
    auto root = box({0, 0, 100, 100}, Color::white());
    root->addSubview(box({0, 0, 40, 40}, Color::red()));
    auto rounded = box({50, 0, 40, 40}, Color::blue());
    rounded->layer()->setCornerRadius(10);
    rounded->setClipsToBounds(true);
    // In root coordinates the child spans (70, 20) to (110, 60), and clipping leaves only the part
    // up to x = 90, y = 40.
    rounded->addSubview(box({20, 20, 40, 40}, Color::green()));  // clipped at rounded's edge
    root->addSubview(rounded);
    auto faded = box({0, 50, 40, 40}, Color::black());
    faded->setAlpha(0.5);
    faded->addSubview(box({10, 10, 10, 10}, Color::black()));  // group opacity: no darker overlap
    root->addSubview(faded);
    auto turned = box({60, 60, 20, 20}, Color::yellow());  // centre (70, 70)
    // The turn is about the centre, which stays at (70, 70). The half diagonal is 20 * sqrt(2) / 2
    // = 14.1, so the top tip is near y = 55.9.
    turned->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 4));
    root->addSubview(turned);
    // Added last and as large as the root, so if hidden views were drawn, every sample would come
    // out magenta.
    auto hidden = box({0, 0, 100, 100}, Color::magenta());
    hidden->setHidden(true);
    root->addSubview(hidden);
    return root;
}

TEST(Render, ASmallTreeHasTheExpectedPixels) {
    auto root = sampleTree();
    const gfx::Image image = ui::renderToImage(root, 2);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelWidth(), 200);
    EXPECT_EQ(image.pixelHeight(), 200);
    expectColor(at(image, 20, 20), Color::red());
    expectColor(at(image, 45, 20), Color::white());
    expectColor(at(image, 60, 10), Color::blue());
    expectColor(at(image, 80, 30), Color::green());
    // The corner's circle has its centre at (60, 10) and radius 10, and this point is about 12.7
    // away from it.
    expectColor(at(image, 51, 1), Color::white());   // outside the rounded corner
    expectColor(at(image, 95, 30), Color::white());  // the green child is clipped
    expectColor(at(image, 70, 45), Color::white());
    expectColor(at(image, 5, 55), Color::gray(), 0.03);   // black at half alpha over white
    // The inner box covers (10, 60) to (20, 70). Fading each view by itself would leave 0.25 of
    // the white here instead of 0.5.
    expectColor(at(image, 15, 65), Color::gray(), 0.03);  // the overlap is not darker
    expectColor(at(image, 70, 70), Color::yellow());
    expectColor(at(image, 70, 57), Color::yellow());  // inside the diamond's top tip (reach 14.1)
    // A point is inside the diamond when |dx| + |dy| is at most 14.1, and here it is 9 + 9 = 18.
    expectColor(at(image, 61, 61), Color::white());   // the unturned square's corner is empty
}

TEST(Render, WritesAPngFileAndRefusesAnEmptyView) {
    auto root = sampleTree();
    const auto path = qvtest::appHome() / "tree.png";
    ASSERT_TRUE(ui::renderToPNG(root, path));
    const gfx::Image read = gfx::Image::fromFile(path, 1);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.pixelWidth(), 200);
    // Read back at pixel level, without the helper: pixel (40, 40) is point (20, 20), inside the
    // red box.
    expectColor(read.colorAt(40, 40), Color::red());
    // A view without a size must fail before a file is created, not leave an empty one behind.
    EXPECT_FALSE(ui::renderToPNG(View::create(), qvtest::appHome() / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(qvtest::appHome() / "empty.png"));
    // Missing directories make the write fail, as they are not created on the way.
    EXPECT_FALSE(ui::renderToPNG(root, qvtest::appHome() / "missing" / "dir" / "x.png"));
    EXPECT_TRUE(ui::renderToImage(root, 0).isNull());
    EXPECT_TRUE(ui::renderToImage(root, 1e6).isNull());  // too large a bitmap
    EXPECT_TRUE(ui::renderToImage(std::shared_ptr<View>()).isNull());
}

TEST(Render, BordersContentsGravityAndOwnDrawing) {
    // Fills a square at the origin of its own bounds, whatever part it is asked to draw, so the
    // result shows which coordinate system the context uses.
    class Drawn : public View {
    public:
        void draw(gfx::DrawingContext& ctx, const gfx::Rect&) override {
            ctx.setFillColor(Color::green());
            ctx.fillRect({0, 0, 10, 10});
        }
    };
    auto root = box({0, 0, 100, 50}, Color::white());
    auto bordered = box({0, 0, 40, 40}, Color::white());
    bordered->layer()->setBorderWidth(4);
    bordered->layer()->setBorderColor(Color::blue());
    root->addSubview(bordered);
    auto picture = View::create({50, 0, 40, 20});
    picture->layer()->setContents(gfx::Image::filled(Color::red(), {10, 10}, 1));
    // The 10 x 10 picture grows by min(40 / 10, 20 / 10) = 2 and is centred, so it covers x from
    // 60 to 80 and leaves 55 white.
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);  // a 20 x 20 square in the middle
    root->addSubview(picture);
    auto drawn = View::make<Drawn>({0, 40, 20, 10});
    // The size stays the same and only the origin moves, so the view keeps its place while the
    // green square shows just its last 5 x 5 points.
    drawn->setBounds({5, 5, 20, 10});  // drawing is in bounds coordinates
    root->addSubview(drawn);
    const gfx::Image image = ui::renderToImage(root, 2);
    expectColor(at(image, 1, 20), Color::blue());
    expectColor(at(image, 20, 20), Color::white());
    expectColor(at(image, 70, 10), Color::red());
    expectColor(at(image, 55, 10), Color::white());
    expectColor(at(image, 2, 42), Color::green());  // (7, 7) in bounds
    expectColor(at(image, 7, 42), Color::white());  // (12, 7) is outside the green square
}

TEST(Render, MasksAndShadows) {
    auto root = box({0, 0, 100, 60}, Color::white());
    auto masked = box({0, 0, 40, 40}, Color::red());
    auto mask = ui::Layer::create();
    {
        // Rendering uses presentation values, so a mask change that was still animating would be
        // drawn part way. The guard's scope covers both setters.
        ui::ActionsDisabled quiet;
        mask->setFrame({0, 0, 20, 40});
        // Only the mask's coverage counts: the black layer leaves red visible on the left half.
        mask->setBackgroundColor(Color::black());
    }
    masked->layer()->setMask(mask);
    root->addSubview(masked);
    auto shadowed = box({50, 0, 30, 30}, Color::blue());
    shadowed->layer()->setShadowOpacity(1);
    shadowed->layer()->setShadowOffset({6, 6});
    // With no blur the shadow is a sharp copy of the box at (56, 6) to (86, 36). That puts (83,
    // 33) in it and (52, 33) to its left.
    shadowed->layer()->setShadowRadius(0);
    root->addSubview(shadowed);
    const gfx::Image image = ui::renderToImage(root, 2);
    expectColor(at(image, 10, 20), Color::red());
    expectColor(at(image, 30, 20), Color::white());  // masked away
    expectColor(at(image, 60, 10), Color::blue());
    expectColor(at(image, 83, 33), Color::black(), 0.1);  // the shadow below and right
    expectColor(at(image, 52, 33), Color::white());
}

TEST(Render, AnimationsDrawAtTheirPresentationValue) {
    auto root = box({0, 0, 100, 100}, Color::white());
    auto moving = box({0, 0, 20, 20}, Color::black());
    root->addSubview(moving);
    View::animate(1.0, 0, ui::AnimationOption::CurveLinear, [&] { moving->setCenter({90, 10}); });
    qvtest::advance(0.5);  // half way: centre at (50, 10)
    const gfx::Image image = ui::renderToImage(root, 2);
    expectColor(at(image, 50, 10), Color::black());
    // The final box would cover x from 80 to 100, so white here shows that the end value is not
    // drawn early. Half way it covers 40 to 60.
    expectColor(at(image, 85, 10), Color::white());
}

TEST(Render, SnapshotViewShowsThePicture) {
    auto root = sampleTree();
    auto snapshot = root->snapshotViewAfterScreenUpdates(false);
    // The snapshot takes the size of the source view, so the sample points of the original tree
    // still apply.
    EXPECT_EQ(snapshot->bounds().size, (gfx::Size{100, 100}));
    const gfx::Image image = ui::renderToImage(snapshot, 2);
    expectColor(at(image, 20, 20), Color::red());
    expectColor(at(image, 70, 70), Color::yellow());
}

}  // namespace
