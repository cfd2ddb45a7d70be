/*
 * Exercises the screen on which the user picks basketball, football or both, as opened at the
 * first run and from the settings. The tests call the table's data source and delegate methods
 * directly, press the finish button or its action, then compare the marked row, the stored choice
 * and the screen now shown. fromType decides how finishing ends: the first run puts the main
 * navigation on the window, the settings case pops back. The row's section number is also the
 * value stored.
 */
#include "app/AppDelegate.h"
#include "app/KRTOnlyCaraViewController.h"
#include "app/RootNAViewController.h"

#include "core/KRTOnlyCara.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/table/TableViewCell.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

namespace {

class OnlyCaraScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The choice's report and push tags fail at once instead of leaving the machine.
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::NotReachable);
        delegate = AppDelegate::create();
        ui::Application::sharedApplication().setDelegate(delegate);
        delegate->window = ui::Window::create({0, 0, 375, 667});
        delegate->creatSideMenuAndMainViewController();
        delegate->window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The failures are delivered later, not inside the call that caused them. Waiting here
        // keeps them from arriving during another test.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd()) << "the failed report and push tags were answered";
    }

    // fromType is set before view() is asked for, so the screen already knows its origin when it
    // loads. The layout pass then settles the frames that the tests read.
    std::shared_ptr<KRTOnlyCaraViewController> showFirstRun() {
        auto screen = ui::ViewController::create<KRTOnlyCaraViewController>();
        screen->fromType = KRTOnlyCaraViewController::kFromFirstRun;
        delegate->window->setRootViewController(ui::NavigationController::create(screen));
        screen->view();
        delegate->window->layoutIfNeeded();
        return screen;
    }

    // Which row shows the selected mark.
    static std::vector<bool> marks(KRTOnlyCaraViewController& screen) {
        // The mark is recognised by shared pixels, so a cell has to use the library's picture
        // itself and not one that merely looks alike.
        const auto selected = gfx::ImageLibrary::shared().imageNamed("only_cara_selected");
        std::vector<bool> rows;
        for (long section = 0; section < 3; ++section) {
            // Cells are requested from the screen and not from the table, so the result does not
            // depend on which rows are visible. Each choice is row 0 of its own section.
            const auto cell = screen.tableViewCellForRowAtIndexPath(*screen.tableView, ui::IndexPath::forRow(0, section));
            const auto mark = std::dynamic_pointer_cast<ui::ImageView>(cell->accessoryView());
            // A cell without an accessory, or with one that is not an image view, gives a null
            // mark and counts as unmarked.
            rows.push_back(mark && mark->image().sharesPixelsWith(selected));
        }
        return rows;
    }

    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(OnlyCaraScreenTest, ThreeRowsWithTheirTextsAndTheFinishButton) {
    const auto screen = showFirstRun();
    ASSERT_TRUE(screen->tableView);
    EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->tableView), 3);
    const char* titles[] = {"只看篮球", "只看足球", "全部都看"};
    const char* subtitles[] = {"默认为你推荐篮球内容", "默认为你推荐足球内容", "默认为你推荐篮球、足球等体育内容"};
    // The section order is also the meaning of the stored number: 0 for basketball, 1 for
    // football, 2 for everything.
    for (long section = 0; section < 3; ++section) {
        const auto cell = screen->tableViewCellForRowAtIndexPath(*screen->tableView, ui::IndexPath::forRow(0, section));
        EXPECT_EQ(cell->textLabel()->text(), titles[section]);
        EXPECT_EQ(cell->detailTextLabel()->text(), subtitles[section]);
        EXPECT_FALSE(cell->imageView()->image().isNull());
    }
    // Asked with an empty index path, so the height may not depend on the row.
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(*screen->tableView, {}), 80);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(*screen->tableView, 0), 15);
    const auto& button = screen->finishButton();
    EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), "完 成");
    // The button spans the full width and takes up the lowest 44 points of the view.
    EXPECT_EQ(button->frame(), (gfx::Rect{0, screen->view()->bounds().size.height - 44,
                                          screen->view()->bounds().size.width, 44}));
    // Without a stored choice no row is preselected, which is what lets the first run insist on
    // one.
    EXPECT_EQ(marks(*screen), (std::vector<bool>{false, false, false}));
}

TEST_F(OnlyCaraScreenTest, FirstRunAsksForAChoiceThenShowsTheMainScreen) {
    const auto screen = showFirstRun();
    // Finishing without a choice must store nothing and leave the window's root alone, so the user
    // stays here until a row is picked.
    screen->btnPresentFinishAction();
    const auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "为了更好的体验，请选择一项您喜欢的运动");
    EXPECT_FALSE(KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelectStatus());
    EXPECT_NE(delegate->window->rootViewController(), delegate->rootNAVC);
    // Closes the alert before the screen is used further, as a user would have to.
    alert->tapButtonWithTitle("确定");

    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView, ui::IndexPath::forRow(0, 1));
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView, ui::IndexPath::forRow(0, 1));
    EXPECT_EQ(marks(*screen), (std::vector<bool>{false, true, false})) << "a second tap keeps the choice";
    // Goes through the window instead of calling the action, which also proves that the button can
    // be reached and is wired to it.
    delegate->window->tap(screen->finishButton());
    EXPECT_EQ(KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelected(), 1);
    EXPECT_EQ(delegate->window->rootViewController(), delegate->rootNAVC);
}

TEST_F(OnlyCaraScreenTest, FromSettingsTheStoredChoiceIsMarkedAndFinishingPops) {
    // The choice is stored as text before the screen exists, and is read back as the number 1.
    fnd::UserDefaults::standard().setString("1", KRTOnlyCara::kSelectedKey);
    delegate->window->setRootViewController(delegate->rootNAVC);
    // A plain screen lies between the root and the choice screen, so popping one level can be told
    // from popping to the root.
    const auto settings = ui::ViewController::create<ui::ViewController>();
    delegate->rootNAVC->pushViewController(settings, false);
    const auto screen = ui::ViewController::create<KRTOnlyCaraViewController>();
    screen->fromType = KRTOnlyCaraViewController::kFromSettings;
    delegate->rootNAVC->pushViewController(screen, false);
    // Gives the pushed screen time to come up before its selection is read.
    qvtest::advance(1);
    EXPECT_EQ(screen->selectIndex(), 1u);
    EXPECT_EQ(marks(*screen), (std::vector<bool>{false, true, false}));

    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView, ui::IndexPath::forRow(0, 2));
    screen->btnPresentFinishAction();
    qvtest::advance(1);
    EXPECT_EQ(KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelected(), 2);
    EXPECT_EQ(delegate->rootNAVC->topViewController(), settings);
    // Unlike at the first run, the window's root was the main navigation all along and must remain
    // so.
    EXPECT_EQ(delegate->window->rootViewController(), delegate->rootNAVC);
    EXPECT_TRUE(KRTOnlyCaraViewController::isHaveOnlyCaraValue());
}

}  // namespace
