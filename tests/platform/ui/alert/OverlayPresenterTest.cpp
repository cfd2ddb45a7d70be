/*
 * Checks how alerts, sheets and the edit menu become windows on a 375 by 667 screen, and how
 * touches and the back key reach them. A test shows an overlay, calls presenter.update() to bring
 * the window list in line, then finds buttons by title in those windows and taps them at their
 * real position. Alerts and sheets are modal and take touches anywhere, while the menu takes just
 * those on its bar. The list runs from bottom to top, so its last window is the one in front.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/alert/OverlayPresenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <functional>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Records both the click and the end of the dismissal, so a sheet closed without a button can be
// told from one closed by a tap.
class SheetLog : public ActionSheetDelegate {
public:
    std::vector<std::string> events;
    void actionSheetClickedButtonAtIndex(ActionSheet&, long i) override { events.push_back("clicked " + std::to_string(i)); }
    void actionSheetDidDismissWithButtonIndex(ActionSheet&, long i) override {
        events.push_back("dismissed " + std::to_string(i));
    }
};

// The first button in `root`'s tree whose title is `title`.
std::shared_ptr<Button> buttonTitled(const std::shared_ptr<View>& root, const std::string& title) {
    // Depth first, testing the view itself before its subviews. The root must not be null, since
    // its subviews are read when the cast fails.
    if (auto button = std::dynamic_pointer_cast<Button>(root); button && button->currentTitle() == title) return button;
    for (const auto& sub : root->subviews()) {
        if (auto found = buttonTitled(sub, title)) return found;
    }
    return nullptr;
}

// Converting to a null view gives window coordinates, the ones that windowForTouchAt() and tap()
// are given.
gfx::Point centreInWindow(const View& view) {
    const gfx::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    return frame.center();
}

// The presenter is built with the same size as the window, so positions in the app's window and in
// the overlay windows can be compared directly.
class OverlayPresenterTest : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        window->makeKeyAndVisible();
    }

    // Taps `title` in the top window as a finger does, and lets the tap's action run.
    void tapInTopWindow(const std::string& title) {
        // Needs at least one presented window, because back() on an empty list is undefined; call
        // presenter.update() after showing something and before coming here.
        const auto top = presenter.windows().back();
        const auto button = buttonTitled(top, title);
        // A failed ASSERT leaves just this helper, so the calling test carries on after it.
        ASSERT_TRUE(button) << title;
        const gfx::Point at = centreInWindow(*button);
        // The tap below goes straight to the window, so this is what proves that a touch at that
        // point would have been routed there.
        ASSERT_EQ(presenter.windowForTouchAt(at), top);
        top->tap(at);
        // The action may show or hide overlays, so the loop has to run dry before update()
        // rebuilds the window list for the caller's checks.
        fnd::RunLoop::main().runUntilIdle();
        presenter.update();
    }

    std::shared_ptr<Window> window = Window::create({0, 0, 375, 667});
    OverlayPresenter presenter{{375, 667}};
    std::shared_ptr<SheetLog> log = std::make_shared<SheetLog>();
};

}  // namespace

TEST_F(OverlayPresenterTest, AlertAndSheetStackInTheOrderShown) {
    struct Case {
        const char* name;
        bool sheetFirst;
    };
    for (const Case& c : {Case{"alert over sheet", true}, Case{"sheet over alert", false}}) {
        SCOPED_TRACE(c.name);
        // No delegate is given, so the events in the log come from the sheet alone.
        auto alert = AlertView::create("比赛提醒", "马上就要开始了", {}, std::string("取消"), {"去看看"});
        auto sheet = ActionSheet::create(std::string("选择要打开得信号"), log, std::string("取消"), std::nullopt, {"高清直播"});
        if (c.sheetFirst) sheet->showInView(window);
        alert->show();
        if (!c.sheetFirst) sheet->showInView(window);
        presenter.update();

        const auto windows = presenter.windows();
        ASSERT_EQ(windows.size(), 2u);
        const auto top = presenter.modalWindow();
        EXPECT_EQ(top, windows.back());
        // Whatever was shown last must be in front: with the sheet first, the alert's button is on
        // top, and the other way round.
        const std::string onTop = c.sheetFirst ? "去看看" : "高清直播";
        const std::string below = c.sheetFirst ? "高清直播" : "去看看";
        EXPECT_TRUE(buttonTitled(top, onTop));
        EXPECT_FALSE(buttonTitled(top, below));
        // Every touch goes to the top one, wherever it starts.
        EXPECT_EQ(presenter.windowForTouchAt({5, 5}), top);

        tapInTopWindow(onTop);
        EXPECT_EQ(presenter.windows().size(), 1u);
        EXPECT_TRUE(buttonTitled(presenter.modalWindow(), below));
        // Both overlays have a button with this title, but just one window is left, so the tap
        // can't reach the wrong one.
        tapInTopWindow("取消");
        EXPECT_TRUE(presenter.windows().empty());
        EXPECT_FALSE(presenter.modalWindow());
        EXPECT_FALSE(alert->isVisible());
        EXPECT_FALSE(sheet->isVisible());
    }
    // The log is kept across both cases. In the first the sheet is closed by its cancel button,
    // index 1 after its single other button; in the second by that other button, index 0.
    EXPECT_EQ(log->events, (std::vector<std::string>{"clicked 1", "dismissed 1", "clicked 0", "dismissed 0"}));
}

TEST_F(OverlayPresenterTest, TheSheetShowsItsTitleAndButtonsWithCancelAtTheBottom) {
    // Created with no buttons at all; they are added one by one and the cancel role is given
    // afterwards by index.
    auto sheet = ActionSheet::create(std::string("选择要打开得信号"), log, std::nullopt, std::nullopt);
    sheet->addButtonWithTitle("高清直播");
    sheet->addButtonWithTitle("刷新");
    // addButtonWithTitle() returns the new index, here 2, which is then marked as cancel.
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    sheet->showInView(window);
    presenter.update();
    const auto top = presenter.modalWindow();
    ASSERT_TRUE(top);
    const auto cancel = buttonTitled(top, "取消");
    const auto refresh = buttonTitled(top, "刷新");
    ASSERT_TRUE(cancel && refresh);
    const gfx::Rect cancelFrame = cancel->convertRectToView(cancel->bounds(), nullptr);
    const gfx::Rect refreshFrame = refresh->convertRectToView(refresh->bounds(), nullptr);
    // Cancel lies wholly below the button before it, ends within the screen and starts in the
    // lowest 100 points, that is below y 567.
    EXPECT_GT(cancelFrame.minY(), refreshFrame.maxY());
    EXPECT_LE(cancelFrame.maxY(), 667);
    EXPECT_GT(cancelFrame.minY(), 667 - 100);

    tapInTopWindow("刷新");
    EXPECT_EQ(log->events, (std::vector<std::string>{"clicked 1", "dismissed 1"}));
}

// Going back means something different for each overlay. A sheet closes as if cancelled, a menu
// hides, and an alert stays but still uses up the key press.
TEST_F(OverlayPresenterTest, BackCancelsTheSheetAndHidesTheMenuButNotAnAlert) {
    struct Case {
        const char* name;
        bool withCancel;
        std::vector<std::string> events;
    };
    // With a cancel button the sheet reports a click on it, index 1 after the single other button.
    // Without one there is no click, and the dismissal carries -1.
    for (const Case& c : {Case{"with a cancel button", true, {"clicked 1", "dismissed 1"}},
                          Case{"without one", false, {"dismissed -1"}}}) {
        SCOPED_TRACE(c.name);
        log->events.clear();
        auto sheet = ActionSheet::create(std::nullopt, log, c.withCancel ? std::optional<std::string>("取消") : std::nullopt,
                                         std::nullopt, {"分享"});
        sheet->showInView(window);
        presenter.update();
        EXPECT_TRUE(presenter.cancelTop());
        EXPECT_FALSE(sheet->isVisible());
        // No update() comes after cancelTop(), so the cancel itself has to leave the window list
        // current.
        EXPECT_TRUE(presenter.windows().empty());
        EXPECT_EQ(log->events, c.events);
    }

    auto alert = AlertView::create("提示", "", {}, std::string("确定"));
    alert->show();
    presenter.update();
    // True means the press was handled, not that something closed: the alert is still visible and
    // has to be answered by a button.
    EXPECT_TRUE(presenter.cancelTop());
    EXPECT_TRUE(alert->isVisible());
    alert->tapButtonAtIndex(0);
    presenter.update();

    auto& menu = MenuController::sharedMenuController();
    menu.setMenuItems({{"复制", "copy:", nullptr}});
    menu.setTargetRect({100, 300, 0, 0}, window);
    menu.setMenuVisible(true);
    presenter.update();
    EXPECT_TRUE(presenter.cancelTop());
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_TRUE(presenter.windows().empty());
    // With nothing presented the press is not handled, so the caller is free to use it for
    // something else.
    EXPECT_FALSE(presenter.cancelTop());
}

TEST_F(OverlayPresenterTest, TheMenuShowsAtItsTargetAndATouchElsewhereHidesIt) {
    std::vector<std::string> ran;
    auto& menu = MenuController::sharedMenuController();
    menu.setMenuItems({{"顶", "top:", [&ran] { ran.push_back("顶"); }},
                       {"复制", "copy:", [&ran] { ran.push_back("复制"); }},
                       {"语音播放", "speech:", [&ran] { ran.push_back("语音播放"); }}});
    auto target = View::create({0, 200, 375, 80});
    window->addSubview(target);
    menu.setTargetRect({187, 40, 0, 0}, target);
    menu.setMenuVisible(true);
    presenter.update();
    ASSERT_EQ(presenter.windows().size(), 1u);
    // A menu has a window but is not modal, which is why modalWindow() is empty while windows()
    // has one entry.
    EXPECT_FALSE(presenter.modalWindow()) << "the menu takes only the touches on its bar";
    const auto copy = buttonTitled(presenter.windows().back(), "复制");
    ASSERT_TRUE(copy);
    const gfx::Rect item = copy->convertRectToView(copy->bounds(), nullptr);
    // The target has no size and sits at y 40 in a view that starts at y 200, so the point is at y
    // 240. The item must end above it, yet less than 50 points away.
    EXPECT_LT(item.maxY(), 240) << "above the target point";
    EXPECT_GT(item.maxY(), 190);

    tapInTopWindow("复制");
    EXPECT_EQ(ran, (std::vector<std::string>{"复制"}));
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_TRUE(presenter.windows().empty());

    // Items and target outlast a hide, so the menu can be shown again without setting them.
    menu.setMenuVisible(true);
    presenter.update();
    ASSERT_EQ(presenter.windows().size(), 1u);
    // A touch elsewhere goes to the window below and hides the menu; nothing runs.
    EXPECT_FALSE(presenter.windowForTouchAt({20, 600}));
    // The lookup itself hid the menu and dropped its window, with no update() in between. Asking
    // where a touch goes is therefore not a plain query while a menu is up.
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_TRUE(presenter.windows().empty());
    EXPECT_EQ(ran.size(), 1u);
}

// The target is 5 points from the right edge and 10 from the top, so a bar centred above it would
// leave the screen on both sides. It has to be pushed left and placed below the point.
TEST_F(OverlayPresenterTest, AWideMenuStaysOnScreenAndGoesBelowATargetAtTheTop) {
    auto& menu = MenuController::sharedMenuController();
    std::vector<MenuItem> items;
    for (const char* title : {"顶", "踩", "复制", "回复", "分享", "语音播放", "举报"}) items.push_back({title, "a:", nullptr});
    menu.setMenuItems(items);
    menu.setTargetRect({370, 10, 0, 0}, window);
    menu.setMenuVisible(true);
    presenter.update();
    ASSERT_EQ(presenter.windows().size(), 1u);
    // The first and last items stand for the two ends of the bar, where an overflow would show.
    for (const char* title : {"顶", "举报"}) {
        const auto button = buttonTitled(presenter.windows().back(), title);
        ASSERT_TRUE(button) << title;
        const gfx::Rect frame = button->convertRectToView(button->bounds(), nullptr);
        EXPECT_GE(frame.minX(), 0) << title;
        EXPECT_LE(frame.maxX(), 375) << title;
        EXPECT_GE(frame.minY(), 10) << title;
    }
}
