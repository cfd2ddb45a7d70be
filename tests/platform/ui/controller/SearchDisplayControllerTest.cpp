/*
 * Checks how a search bar, its display controller and a results table act together while a search
 * starts, changes and ends. One owner object listens to the bar and to the controller and supplies
 * the table's rows, so its log shows the order of text changes, searches, and results being shown
 * or hidden. Focus on the bar activates the search, text brings up the results, and cancelling
 * undoes both. The fixture puts the bar on screen before it creates the controller around it.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/SearchDisplayController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The owner: the bar's delegate, the controller's delegate and the results' data source.
class Owner : public ui::SearchBarDelegate, public ui::SearchDisplayDelegate, public ui::TableViewDataSource {
public:
    void searchBarSearchButtonClicked(ui::SearchBar&) override { log.push_back("search"); }
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override { log.push_back("text " + text); }
    void searchDisplayControllerDidShowSearchResultsTableView(ui::SearchDisplayController&, ui::TableView&) override {
        log.push_back("show");
    }
    void searchDisplayControllerDidHideSearchResultsTableView(ui::SearchDisplayController&, ui::TableView&) override {
        log.push_back("hide");
    }
    // Counting these questions shows that the table was reloaded. With zero rows the table has no
    // cell to ask for, so the null cell returned below does no harm.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override {
        ++reloads;
        return 0;
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return nullptr;
    }
    std::vector<std::string> log;
    int reloads = 0;
};

class SearchDisplayControllerTest : public ManualClockTest {
protected:
    // The window lays out the root before the bar goes in. The owner becomes the bar's delegate
    // before the display controller is made and still hears the bar afterwards, as the logged text
    // changes show.
    void SetUp() override {
        window->makeKeyAndVisible();
        window->setRootViewController(contents);
        window->layoutIfNeeded();
        contents->view()->addSubview(bar);
        bar->setDelegate(owner);
        display = ui::SearchDisplayController::create(bar, contents);
        display->setDelegate(owner);
        display->setSearchResultsDataSource(owner);
    }
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<ui::ViewController> contents = ui::ViewController::create();
    std::shared_ptr<ui::SearchBar> bar = ui::SearchBar::create({0, 0, 320, 44});
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<ui::SearchDisplayController> display;
};

TEST_F(SearchDisplayControllerTest, EditingActivatesAndTheResultsShowWhileThereIsText) {
    EXPECT_FALSE(display->isActive());
    bar->becomeFirstResponder();
    EXPECT_TRUE(display->isActive());
    EXPECT_TRUE(bar->showsCancelButton());
    ASSERT_TRUE(display->dimmingView()->superview());
    // The dimming view begins under the 44-point bar and takes the remaining 480 - 44 = 436
    // points.
    EXPECT_EQ(display->dimmingView()->frame(), (gfx::Rect{0, 44, 320, 436}));
    EXPECT_FALSE(display->isShowingResults());
    // Typing reports one change per character. The first one brings up the results, which is why
    // "show" stands between "text a" and "text ab" in the log.
    bar->searchField()->typeText("ab");
    EXPECT_TRUE(display->isShowingResults());
    EXPECT_EQ(display->searchResultsTableView()->frame(), (gfx::Rect{0, 44, 320, 436}));
    // The test asks for an increase, not an exact number, since a table may ask for its row count
    // more than once per reload.
    const int reloads = owner->reloads;
    bar->searchField()->typeText("c");
    EXPECT_GT(owner->reloads, reloads);
    bar->searchField()->pressReturn();
    // Clearing the text by code is reported as a change as well. It hides the results, but the
    // search stays active.
    bar->setText("");
    EXPECT_FALSE(display->isShowingResults());
    EXPECT_TRUE(display->isActive());
    EXPECT_EQ(owner->log, (std::vector<std::string>{"text a", "show", "text ab", "text abc", "search", "text ", "hide"}));
}

TEST_F(SearchDisplayControllerTest, CancelEndsTheSearchAndHidesTheResults) {
    bar->becomeFirstResponder();
    bar->searchField()->typeText("q");
    // Gives the newly shown cancel button its frame, which the tap needs to find it.
    window->layoutIfNeeded();
    window->tap(bar->cancelButton());
    EXPECT_FALSE(display->isActive());
    EXPECT_FALSE(display->isShowingResults());
    EXPECT_FALSE(display->dimmingView()->superview());
    EXPECT_FALSE(bar->showsCancelButton());
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_EQ(bar->text(), "");
    // Clearing the text is the last thing logged, so "hide" came earlier and is searched for in
    // the whole log.
    EXPECT_EQ(owner->log.back(), "text ");
    EXPECT_NE(std::find(owner->log.begin(), owner->log.end(), "hide"), owner->log.end());
}

}  // namespace
