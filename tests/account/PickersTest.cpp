/*
 * Tests two pickers on a running shell: a date wheel that slides up from the bottom of the window,
 * and a city list with sections, an index and a search mode. Date tests advance the clock past
 * each slide, because the delegate hears of opening and closing only when the movement is over.
 * City tests present the controller, call its table and search methods directly, and collect each
 * choice in a vector, so a repeated callback would show. One last test loads the city list with
 * its resources absent.
 */
#include "account/CityTableViewCell.h"
#include "account/CityViewController.h"
#include "account/QVDatePickerView.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/render/Render.h"
#include "tests/account/AccountTestSupport.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- Date picker ----

class DateRecorder : public QVDatePickerViewDelegate {
public:
    void datePickerViewDidShowWithDate(QVDatePickerView&, fnd::Date date) override { shown.push_back(day(date)); }
    void datePickerViewDidDismissWithDate(QVDatePickerView&, fnd::Date date) override {
        dismissed.push_back(day(date));
    }
    // Dates are reduced to their day, since two readings of the current time would differ by
    // fractions of a second.
    static std::string day(fnd::Date date) { return fnd::formatDate(date, "yyyy-MM-dd"); }
    std::vector<std::string> shown, dismissed;
};

class DatePickerTest : public accounttest::ShellTest {};

TEST_F(DatePickerTest, SlidesUpAndReportsTheWheelWhenClosed) {
    auto recorder = std::make_shared<DateRecorder>();
    auto picker = QVDatePickerView::create({1, 2, 3, 4});
    picker->setDelegate(recorder);
    EXPECT_EQ(DateRecorder::day(picker->startDate()), DateRecorder::day(fnd::Date::now()));
    // An empty start date falls back to today instead of leaving the wheel unset.
    picker->setStartDate(std::nullopt);
    EXPECT_EQ(DateRecorder::day(picker->datePicker()->date()), DateRecorder::day(fnd::Date::now()));
    picker->setStartDate(fnd::parseDate("1990-06-18", "yyyy-MM-dd"));
    EXPECT_TRUE(picker->controlView()->isHidden());
    // The control that closes the picker is on the window before show is called, but hidden.
    EXPECT_EQ(picker->controlView()->superview(), shell->window);

    picker->show();
    EXPECT_FALSE(picker->controlView()->isHidden());
    EXPECT_EQ(picker->superview(), shell->window);
    // The delegate is told only once the slide has finished, although the picker is on the window
    // at once.
    EXPECT_TRUE(recorder->shown.empty());
    qvtest::advance(QVDatePickerView::kSlideDuration);
    // The rectangle given at creation has no effect on the shown position: the picker takes the
    // window's full width and its lowest 180 points, starting at 667 - 180 = 487.
    EXPECT_EQ(picker->frame(), (gfx::Rect{0, 667 - 180, 375, 180}));
    EXPECT_EQ(recorder->shown, std::vector<std::string>{"1990-06-18"});
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "date-picker.png"));

    picker->datePicker()->selectDate(*fnd::parseDate("1992-02-29", "yyyy-MM-dd"));
    // Touching the control closes the picker. The control hides immediately, while the report and
    // the removal from the window wait for the slide to end. The reported date is the one on the
    // wheel, not the start date.
    picker->controlView()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(picker->controlView()->isHidden());
    EXPECT_TRUE(recorder->dismissed.empty());
    qvtest::advance(QVDatePickerView::kSlideDuration);
    EXPECT_EQ(recorder->dismissed, std::vector<std::string>{"1992-02-29"});
    EXPECT_FALSE(picker->superview());

    // Shown again, the wheel keeps the last date; the control leaves the window with the picker.
    picker->show();
    qvtest::advance(QVDatePickerView::kSlideDuration);
    picker->dismiss();
    qvtest::advance(QVDatePickerView::kSlideDuration);
    EXPECT_EQ(recorder->dismissed.back(), "1992-02-29");
    // The weak pointer expires only when every owner has let go, so a window that still held the
    // control as a subview would make this check fail.
    const std::weak_ptr<ui::Control> control = picker->controlView();
    picker.reset();
    EXPECT_TRUE(control.expired());
}

// ---- City picker ----

class CityPickerTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The current city and the callback are set before presenting, so they are in place by the
        // time the page is shown.
        picker->currentCityString = "北京";
        picker->selectString = [this](const std::string& city) { chosen.push_back(city); };
        shell->rootNAVC->presentViewController(picker, false);
        settle();
    }
    std::shared_ptr<CityViewController> picker = ui::ViewController::create<CityViewController>();
    std::vector<std::string> chosen;
};

TEST_F(CityPickerTest, SectionsIndexAndHotCities) {
    auto& table = *picker->tableView();
    // Guards the fixed indexes below, which would read past the end of a shorter array.
    ASSERT_GE(picker->sectionTitlesArray.size(), 4u);
    EXPECT_EQ(picker->sectionTitlesArray[0], "当前城市");
    EXPECT_EQ(picker->sectionTitlesArray[1], "热门城市");
    EXPECT_EQ(picker->sectionTitlesArray[2], "A");
    EXPECT_TRUE(std::is_sorted(picker->sectionTitlesArray.begin() + 2, picker->sectionTitlesArray.end()));
    EXPECT_EQ(picker->rightIndexArray.front(), CityViewController::kIndexSearch);
    // The index holds the search entry and one entry per letter, but none for the two fixed
    // sections: with N sections that is 1 + (N - 2) = N - 1.
    EXPECT_EQ(picker->rightIndexArray.size(), picker->sectionTitlesArray.size() - 1);
    EXPECT_EQ(picker->tableViewNumberOfRowsInSection(table, 0), 1);
    EXPECT_EQ(picker->tableViewNumberOfRowsInSection(table, 1), 1);
    // The hot cities share one row holding a grid of nine buttons: three lines of 35, two gaps of
    // 10, and 12.5 above and below make 150.
    EXPECT_DOUBLE_EQ(picker->tableViewHeightForRowAtIndexPath(table, {1, 0}), 150);
    // The index runs search, A, B, while the sections run current, hot, A, B, so a letter at index
    // 2 leads to section 3. The search entry has no section and gives -1.
    EXPECT_EQ(picker->tableViewSectionForSectionIndexTitleAtIndex(table, "B", 2), 3);
    EXPECT_EQ(picker->tableViewSectionForSectionIndexTitleAtIndex(table, CityViewController::kIndexSearch, 0), -1);
    EXPECT_EQ(picker->tableView()->frame(), (gfx::Rect{0, 64, 375, 603}));
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "city-picker.png"));

    // The button grid at two screen widths.
    const struct {
        double width;
        std::size_t index;
        gfx::Rect frame;
    } grid[] = {{320, 0, {15, 12.5, 76.666666666666671, 35}},
                {320, 4, {111.66666666666667, 57.5, 76.666666666666671, 35}},
                {375, 8, {245, 102.5, 95, 35}}};
    for (const auto& c : grid) {
        const auto frame = CityTableViewCell::buttonFrame(c.index, c.width);
        EXPECT_NEAR(frame.minX(), c.frame.minX(), 1e-9);
        EXPECT_NEAR(frame.minY(), c.frame.minY(), 1e-9);
        EXPECT_NEAR(frame.width(), c.frame.width(), 1e-9);
    }
}

TEST_F(CityPickerTest, SearchByPinyinOrChinesePrefix) {
    const struct {
        const char* query;
        std::vector<std::string> found;
    } cases[] = {
        {"bei", {"北京"}},      {"BEI", {"北京"}},  {"beij", {}},  {"bj", {}},        {"b", {"北京", "保定", "包头", "蚌埠", "宝鸡"}},
        {"北", {"北京"}},       {"杭", {"杭州"}},    {"长", {"长沙", "长春"}}, {"1北", {}},
        {"北京1", {}},          {"zz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(picker->citiesMatching(c.query), c.found);
    }
    EXPECT_EQ(CityViewController::Charactor("北京", false), "Bei Jing");
    EXPECT_EQ(CityViewController::Charactor("北京", true), "B");
    EXPECT_FALSE(CityViewController::isZimuWithstring("ab1"));
}

TEST_F(CityPickerTest, SearchModeComesAndGoes) {
    picker->searchBeginEditing();
    EXPECT_TRUE(picker->isSearching());
    EXPECT_TRUE(picker->sectionIndexTitlesForTableView(*picker->tableView()).empty());
    qvtest::advance(0.15);
    // The bar moves up by 64 points, the offset at which the table starts, which takes it off the
    // top of the screen.
    EXPECT_EQ(picker->navView()->frame().minY(), -64);
    EXPECT_TRUE(picker->view()->viewWithTag(333));
    picker->searchString("hang");
    // The result controller exists only after a search has been made, and cancelling drops it
    // again.
    ASSERT_TRUE(picker->resultController());
    EXPECT_EQ(picker->resultController()->dataArray, std::vector<std::string>{"杭州"});
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "city-search.png"));
    picker->didSelectCancelBtn();
    qvtest::advance(0.15);
    EXPECT_FALSE(picker->isSearching());
    EXPECT_FALSE(picker->resultController());
    EXPECT_FALSE(picker->view()->viewWithTag(333));
    EXPECT_EQ(picker->navView()->frame().minY(), 0);
    EXPECT_FALSE(picker->sectionIndexTitlesForTableView(*picker->tableView()).empty());
}

TEST_F(CityPickerTest, AChoiceCallsBackOnceAndCloses) {
    picker->searchString("hang");
    picker->resultController()->tableViewDidSelectRowAtIndexPath(*picker->resultController()->tableView(), {0, 0});
    settle();
    qvtest::advance(1);
    // The exact comparison also proves that the callback ran only once, as a second call would add
    // another entry.
    EXPECT_EQ(chosen, std::vector<std::string>{"杭州"});
    EXPECT_FALSE(shell->rootNAVC->presentedViewController());
}

TEST_F(CityPickerTest, HotCityAndCurrentCityButtons) {
    auto& table = *picker->tableView();
    // The cell is requested from the data source directly, so the test does not depend on which
    // rows are on screen.
    const auto hot = std::dynamic_pointer_cast<CityTableViewCell>(picker->tableViewCellForRowAtIndexPath(table, {1, 0}));
    ASSERT_TRUE(hot);
    ASSERT_EQ(hot->buttons().size(), 9u);
    accounttest::tap(hot->buttons()[8]);
    EXPECT_EQ(chosen, std::vector<std::string>{"杭州"});
    const auto current =
        std::dynamic_pointer_cast<CityTableViewCell>(picker->tableViewCellForRowAtIndexPath(table, {0, 0}));
    ASSERT_TRUE(current);
    long code = -1;
    // Assigning the handler here lets the test see the code that the cell reports for its single
    // button, which is a special value rather than a grid position.
    current->didSelectedBtn = [&code](long value) { code = value; };
    accounttest::tap(current->buttons()[0]);
    EXPECT_EQ(code, CityTableViewCell::kSingleCityCode);
}

TEST_F(CityPickerTest, CloseButtonChoosesNothing) {
    picker->didSelectBackButton();
    settle();
    qvtest::advance(1);
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(shell->rootNAVC->presentedViewController());
}

TEST(CityListTest, AMissingListLeavesTheFixedSections) {
    setenv("QUORVEX_RESOURCES", (qvtest::appHome() / "no-resources").c_str(), 1);
    auto picker = ui::ViewController::create<CityViewController>();
    // The controller is never presented here, so the list has to be loaded by hand.
    picker->loadData();
    EXPECT_EQ(picker->sectionTitlesArray, (std::vector<std::string>{"当前城市", "热门城市"}));
    EXPECT_TRUE(picker->citiesMatching("bei").empty());
    EXPECT_TRUE(picker->citiesMatching("北").empty());
    // The variable applies to the whole process. It is set back so that tests running later find
    // the real resources again.
    setenv("QUORVEX_RESOURCES", QV_RESOURCES_DIR, 1);
}

}  // namespace
