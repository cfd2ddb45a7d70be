/*
 * Checks the view geometry helpers, the screen bounds by orientation, the label measuring and the
 * table cell factory. Each expected number follows from a small fixed input: a view at {10, 20,
 * 100, 40}, a 375 by 667 screen, or words of known width. The label test installs its own text
 * measurer, so its sizes do not depend on real fonts.
 */
#include "core/TableCellFactory.h"
#include "core/ViewGeometry.h"

#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/View.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using gfx::Rect;

TEST(ViewGeometry, EachSetterChangesOnlyItsQuantity) {
    // Position setters move the view and keep its size. With a width of 100, right 300 gives x =
    // 300 - 100 = 200, and centerX 100 gives x = 100 - 50 = 50.
    const struct {
        const char* name;
        std::function<void(ui::View&)> set;
        Rect frame;
    } cases[] = {
        {"left", [](ui::View& v) { setLeft(v, 50); }, {50, 20, 100, 40}},
        {"top", [](ui::View& v) { setTop(v, 50); }, {10, 50, 100, 40}},
        {"right", [](ui::View& v) { setRight(v, 300); }, {200, 20, 100, 40}},
        {"bottom", [](ui::View& v) { setBottom(v, 300); }, {10, 260, 100, 40}},
        {"width", [](ui::View& v) { setWidth(v, 30); }, {10, 20, 30, 40}},
        {"height", [](ui::View& v) { setHeight(v, 30); }, {10, 20, 100, 30}},
        {"centerX", [](ui::View& v) { setCenterX(v, 100); }, {50, 20, 100, 40}},
        {"centerY", [](ui::View& v) { setCenterY(v, 100); }, {10, 80, 100, 40}},
        {"origin", [](ui::View& v) { setOrigin(v, {1, 2}); }, {1, 2, 100, 40}},
        {"size", [](ui::View& v) { setSize(v, {7, 8}); }, {10, 20, 7, 8}},
    };
    for (const auto& c : cases) {
        auto view = ui::View::create({10, 20, 100, 40});
        c.set(*view);
        EXPECT_EQ(view->frame(), c.frame) << c.name;
    }
    // The getters on the same start frame: right is 10 + 100, bottom 20 + 40, centerX 10 + 50 and
    // centerY 20 + 20.
    const auto view = ui::View::create({10, 20, 100, 40});
    EXPECT_EQ(right(*view), 110);
    EXPECT_EQ(bottom(*view), 60);
    EXPECT_EQ(centerX(*view), 60);
    EXPECT_EQ(centerY(*view), 40);
    EXPECT_EQ(size(*view), (gfx::Size{100, 40}));
}

TEST(ViewGeometry, RealBoundsAreWideInLandscape) {
    auto& app = ui::Application::sharedApplication();
    const auto& screen = ui::Screen::mainScreen();
    EXPECT_EQ(realBounds(screen), (Rect{0, 0, 375, 667}));
    // Only the status bar orientation changes here, and realBounds() swaps width and height to
    // follow it. Upside-down portrait counts as portrait.
    app.setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(realBounds(screen), (Rect{0, 0, 667, 375}));
    app.setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(realBounds(screen), (Rect{0, 0, 667, 375}));
    app.setStatusBarOrientation(ui::InterfaceOrientation::PortraitUpsideDown);
    EXPECT_EQ(realBounds(screen), (Rect{0, 0, 375, 667}));
}

TEST(ViewGeometry, LabelSizesWrapAtWordsWithinTheFrameWidth) {
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    auto label = ui::Label::create({0, 0, 100, 20});
    label->setFont(gfx::Font::systemFont(10));
    // A label without text measures zero in both directions, not one empty line of 12.
    EXPECT_EQ(sizeOfLabel(*label), (gfx::Size{0, 0}));
    EXPECT_EQ(sizeOfLabelWid(*label), (gfx::Size{0, 0}));
    // Words of 20 points with 5-point spaces: four fit in 100 points.
    label->setText("aaaa bbbb cccc dddd eeee ffff");
    // Four words take 4 * 20 + 3 * 5 = 95, and a fifth would need 120, so the text wraps to two
    // lines of 12. The frame height of 20 does not limit the result. sizeOfLabelWid() ignores the
    // frame width too: 6 * 20 + 5 * 5 = 145 on one line.
    EXPECT_EQ(sizeOfLabel(*label), (gfx::Size{95, 24}));
    EXPECT_EQ(sizeOfLabelWid(*label), (gfx::Size{145, 12}));
}

class NamedCell : public ui::TableViewCell {};

TEST(ViewGeometry, CellFactoryReusesOrMakesACellOfTheClass) {
    auto table = ui::TableView::create({0, 0, 320, 480});
    const auto cell = cellWithTableView<NamedCell>(*table);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "cellID");
    table->registerCellClass<NamedCell>("cellID");
    const auto registered = cellWithTableView<NamedCell>(*table);
    ASSERT_TRUE(registered);
    // The count is 1 after two calls, so the first cell was made without the table's registration
    // and the second one through it.
    EXPECT_EQ(table->registeredCellsCreated(), 1u);
}

}  // namespace
