/*
 * Checks two kinds of schedule table rows: PXNMatchTableViewCell, which is filled from a
 * MatchLinkInfo, and LiveCell, which gets its texts directly. Entries are built from JSON with
 * defaults and a few overrides, handed to a row, and the row's labels, widths and frames are then
 * read back. Scores may also come from the shared KRTScoreActivityHelper, which polls a score
 * server and is matched to a row by id. Score hiding, text measuring, theme and poller are
 * process-wide, so their state has to be set before the rows that depend on it.
 */
#include "schedule/LiveCell.h"
#include "schedule/PXNMatchTableViewCell.h"

#include "app/SettingValues.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/MatchLinkInfo.h"
#include "tests/schedule/ScoreServer.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using fnd::Json;

// Builds an entry for an ordinary match that has not begun: it starts at 19:30 while the test
// clock stands at 10:00. Tests pass just the fields that matter to them; "time" set to "09:00"
// makes the match begun.
std::shared_ptr<MatchLinkInfo> olderRowEntry(const Json& extra) {
    Json dic = {{"id", "61"}, {"sdate", "2026-12-13"}, {"time", "19:30"}, {"title", "云海超级联赛 红星-蓝河"},
                {"home_team", "红星"}, {"visit_team", "蓝河"}, {"keywords", "直播"}};
    // A key in `extra` replaces the default, so {"home_team", ""} gives a match without a home
    // name.
    for (const auto& [key, value] : extra.items()) dic[key] = value;
    auto entry = BaseObject::create<MatchLinkInfo>(dic);
    // Strips the bold marks from the title and marks the match as important. The row reads both
    // results, so this has to come before setLinkInfo.
    entry->updateContentTitleAttributed();
    return entry;
}

std::shared_ptr<PXNMatchTableViewCell> pxnRowFor(const Json& extra) {
    auto cell = PXNMatchTableViewCell::create("PXNMatchTableViewCell");
    // setLinkInfo fills labels, widths and button in one go. Settings and live scores must
    // therefore be in place before pxnRowFor is called.
    cell->setLinkInfo(olderRowEntry(extra));
    return cell;
}

// Keeps a rendered picture where a developer asked for it (QV_RENDER_DIR), besides the app folder.
void renderOlderRows(const std::shared_ptr<ui::View>& view, const std::string& name) {
    // The assertion leaves just this helper, not the calling test.
    ASSERT_TRUE(ui::renderToPNG(view, qvtest::appHome() / name, 1));
    if (const char* dir = std::getenv("QV_RENDER_DIR")) ui::renderToPNG(view, std::filesystem::path(dir) / name, 1);
}

// Puts no state in place itself; it ends what the rows and the poller may have started.
class OlderRowCellsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The poller is a singleton. Left running, it would keep asking a server that belongs to a
        // finished test.
        KRTScoreActivityHelper::sharedActivity().stop();
        // Important rows load team logos; those loads end before the test does.
        EXPECT_TRUE(scheduletest::settle());
    }
};

TEST_F(OlderRowCellsTest, ConstraintRowShowsNamesOrCentreLabelsAndTheScoreOnlyWhenAllows) {
    struct Case {
        const char* name;
        Json entry;
        // The score setting: with 1 the row keeps the scores back, with 0 it may show them.
        int bifeng;
        std::string title;
        bool bold;
        // True when the side name labels are used; the centre labels must then be hidden, and the
        // other way round.
        bool namesShown;
        double logoHeight;
        double nameWidth;
        // Expected title of the state button. Empty stands for a match that has not begun, whose
        // button is the alarm.
        std::string button;
    } cases[] = {
        // A begun important match with both sides and scores shows the score, without outer blanks.
        {"begun important", {{"title", "<b>云海超级联赛 红星-蓝河</b>"}, {"time", "09:00"}, {"home_score", "2"},
                             {"visit_score", "1"}, {"period_cn", "下半场"}, {"total_score_h", "3"}},
         0, "2 - 1", true, true, 40, 70, "下半场"},
        // Scores hidden by the settings, or a match not begun yet: the row title instead.
        {"scores hidden", {{"title", "<b>云海超级联赛 红星-蓝河</b>"}, {"time", "09:00"}, {"home_score", "2"},
                           {"visit_score", "1"}},
         1, "云海超级联赛", false, true, 40, 70, "进行中"},
        {"not begun", {{"home_score", "2"}, {"visit_score", "1"}}, 0, "云海超级联赛", false, false, 0, 70, ""},
        // An ordinary match without names: no logos, no name columns.
        {"no names", {{"home_team", ""}, {"visit_team", ""}, {"time", "09:00"}, {"home_score", "1"},
                      {"visit_score", "0"}},
         0, "云海超级联赛", false, false, 0, 0, "进行中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is shared and read while the row is filled, so each case sets it first. The
        // last case leaves it at 0 for the rows made after the loop.
        SettingValues::shared().bifeng = c.bifeng;
        const auto cell = pxnRowFor(c.entry);
        // "2 - 1" needs a begun match and visible scores. With either missing the row falls back
        // to the first part of the title, "云海超级联赛".
        EXPECT_EQ(cell->titleLabel->text(), c.title);
        // The title is bold just when it shows the score.
        EXPECT_EQ(cell->titleLabel->font().weight() == gfx::Font::Weight::Bold, c.bold);
        EXPECT_EQ(cell->hostNameLabel->isHidden(), !c.namesShown);
        EXPECT_EQ(cell->centerHomeLabel->isHidden(), c.namesShown);
        EXPECT_EQ(cell->hostImageViewHeight, c.logoHeight);
        EXPECT_EQ(cell->visitImageViewHeight, c.logoHeight);
        // The name width does not follow namesShown: the match that has not begun keeps 70
        // although its side labels are hidden. It falls to 0 when the names are empty.
        EXPECT_EQ(cell->hostNameWidth, c.nameWidth);
        EXPECT_EQ(cell->visitNameWidth, c.nameWidth);
        // The button prefers the period text, here "下半场", and shows "进行中" for a begun match
        // without one.
        EXPECT_EQ(cell->stateButton->titleForState(ui::ControlStates::Normal).value_or(""), c.button);
        // The row offers its alarm exactly when the button has no state text, which is the match
        // that has not begun.
        EXPECT_EQ(cell->isShowAlert, c.button.empty());
    }
    // Important rows name the teams with their aggregate score; ordinary rows put the bare names
    // into the centre labels.
    const auto important = pxnRowFor({{"title", "<b>云海超级联赛 红星-蓝河</b>"}, {"total_score_h", "3"}});
    // The aggregate score goes in brackets behind the name: "红星" with total_score_h "3" gives
    // "红星(3)".
    EXPECT_EQ(important->hostNameLabel->text(), "红星(3)");
    EXPECT_EQ(important->centerHomeLabel->text(), "");
    const auto ordinary = pxnRowFor({{"total_score_h", "3"}});
    // The same total is given here, but an ordinary row leaves it out.
    EXPECT_EQ(ordinary->centerHomeLabel->text(), "红星");
    EXPECT_EQ(ordinary->centerVisitLabel->text(), "蓝河");
    // As loaded, the state button's title wraps and is centred.
    EXPECT_EQ(ordinary->stateButton->titleLabel()->numberOfLines(), 0);
    EXPECT_EQ(ordinary->stateButton->titleLabel()->textAlignment(), gfx::TextAlignment::Center);

    // Scores pushed in directly appear even though this match has not begun, and with a blank on
    // either side, unlike the "2 - 1" written by setLinkInfo.
    ordinary->updateScoreOfHost("4", "4");
    EXPECT_EQ(ordinary->titleLabel->text(), " 4 - 4 ");
    EXPECT_EQ(ordinary->scoreHost, "4");
    EXPECT_EQ(ordinary->scoreVisit, "4");
}

TEST_F(OlderRowCellsTest, ConstraintRowTakesTheLiveEntryAndTogglesItsAlarmWithoutALimit) {
    scheduletest::ScoreServer server;
    auto& poller = KRTScoreActivityHelper::sharedActivity();
    // The address has to be set before start(), which begins the polling.
    poller.scoreHostBase = server.origin();
    // The poller reads a small code file as well as the list. Both carry code 2 here, once as text
    // and once as a number.
    server.setFile("/json/list_code.htm", R"({"code":"2"})");
    server.setFile("/json/list.htm", Json{{"code", 2},
                                          {"list", Json::array({{{"id", "61"}, {"big_score_1", "3"},
                                                                 {"big_score_2", "1"}, {"home_score", "2"},
                                                                 {"visit_score", "0"}, {"period_cn", "第四节"}}})}}
                                         .dump());
    poller.start();
    // Waits until the entry with id 61 is held. That is the default id of olderRowEntry, so rows
    // made from now on find it.
    ASSERT_TRUE(qvtest::runUntil([&] { return poller.checkoutMatchFromId(61) != nullptr; }));
    // The row's own aggregate of 9 loses to the live entry's 3 and 1. The names still come from
    // the row's entry, since the live list has none.
    const auto live = pxnRowFor({{"title", "<b>东岭篮球 金鹰-银狐</b>"}, {"time", "09:00"}, {"total_score_h", "9"}});
    EXPECT_EQ(live->hostNameLabel->text(), "红星(3)");
    EXPECT_EQ(live->visitNameLabel->text(), "蓝河(1)");
    EXPECT_EQ(live->titleLabel->text(), "2 - 0");
    EXPECT_EQ(live->stateButton->titleForState(ui::ControlStates::Normal).value_or(""), "第四节");

    // Starts at 19:30, so its button works as an alarm switch.
    const auto later = pxnRowFor({});
    int calls = 0;
    bool lastShowAlert = false;
    // The callback gets the button and the new alarm state. The lambda holds references to the
    // locals above, so they must outlive the presses below.
    later->setActionButtonPressedCallbacks([&](ui::Button&, bool showAlert) {
        ++calls;
        lastShowAlert = showAlert;
    });
    later->actionButtonPressed();
    EXPECT_TRUE(later->stateButton->isSelected());
    EXPECT_TRUE(lastShowAlert);
    // Sets the look of the button without running the callback; the count of 1 at the end depends
    // on that.
    later->setActionButtonForState(false);
    EXPECT_FALSE(later->stateButton->isSelected());
    // A begun match ignores presses.
    live->actionButtonPressed();
    EXPECT_FALSE(live->stateButton->isSelected());
    // One call in total: the press on the later match. Neither the reset nor the press on the
    // begun match adds to it.
    EXPECT_EQ(calls, 1);
}

TEST_F(OlderRowCellsTest, ConstraintRowLayoutAndItsSeventyPointFloor) {
    // Fixed text sizes make the frames below independent of installed fonts. It must be installed
    // before the rows measure anything.
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    const auto important = pxnRowFor({{"title", "<b>云海超级联赛 红星-蓝河</b>"}});
    important->setFrame({0, 0, 320, 80});
    important->layoutIfNeeded();
    // The date label is centred in the height: (80 - 20) / 2 = 30.
    EXPECT_EQ(important->dateLabel->frame(), (gfx::Rect{0, 30, 40, 20}));
    // The button takes the last 40 points over the full height: 320 - 40 = 280.
    EXPECT_EQ(important->stateButton->frame(), (gfx::Rect{280, 0, 40, 80}));
    EXPECT_EQ(important->hostNameLabel->frame().x(), 40);
    EXPECT_EQ(important->hostNameLabel->frame().width(), 70);
    // The visitor's name ends where the button begins: 210 + 70 = 280.
    EXPECT_EQ(important->visitNameLabel->frame().x(), 210);
    EXPECT_EQ(important->hostImageView->frame().size, (gfx::Size{40, 40}));
    // The logo is centred over the 70-point name column that starts at 40: 40 + (70 - 40) / 2 =
    // 55.
    EXPECT_EQ(important->hostImageView->frame().x(), 55);
    // The title keeps 5 points to both name columns: it starts at 40 + 70 + 5 = 115 and ends at
    // 205, before the visitor's column at 210.
    EXPECT_EQ(important->titleLabel->frame().x(), 115);
    EXPECT_EQ(important->titleLabel->frame().width(), 90);
    // Logo, gap and one line of name, with the margins: above the floor.
    const double line14 = 14 * 1.2;
    // 40 + 5 + 16.8 + 16 = 77.8, rounded up to 78. Rounding down would cut into the last line of
    // text.
    EXPECT_DOUBLE_EQ(important->sizeThatFits({320, 0}).height, std::ceil(40 + 5 + line14 + 16));

    const auto bare = pxnRowFor({{"home_team", ""}, {"visit_team", ""}, {"keywords", ""}, {"title", "短"}});
    bare->setFrame({0, 0, 320, 70});
    bare->layoutIfNeeded();
    // Without names the title spreads over the space between date and button: from 40 + 5 = 45 to
    // 280 - 5 = 275, a width of 230.
    EXPECT_EQ(bare->titleLabel->frame().x(), 45);
    EXPECT_EQ(bare->titleLabel->frame().width(), 230);
    EXPECT_EQ(bare->hostImageView->frame().width(), 0);
    // No logo and one short line need less than 70, so the lower limit decides.
    EXPECT_EQ(bare->sizeThatFits({320, 0}).height, 70);
}

TEST_F(OlderRowCellsTest, PlainRowPlacesTitleKeywordsAndAccessMark) {
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    const gfx::Color red = gfx::Color::rgb255(255, 61, 56);
    const gfx::Color grey = gfx::Color::rgb255(58, 58, 58);
    // An empty `colour` means that the row must leave the label's colour alone.
    struct Case {
        const char* name;
        std::string keywords;
        std::string title;
        bool noSignal;
        bool important;
        std::string single;
        std::string titleText;
        std::string keys;
        std::optional<gfx::Color> colour;
    } cases[] = {
        {"marked alone", "", "<b>东岭篮球 金鹰-银狐</b>", false, true, "东岭篮球 金鹰-银狐", "", "", red},
        {"marked, not important", "", "<b>东岭篮球</b>", false, false, "东岭篮球", "", "", grey},
        {"no signal", "", "<b>北城-南港</b>", true, true, "", "北城-南港", "暂无直播信息", red},
        {"keywords", "云海体育台", "北城-南港", false, false, "", "北城-南港", "云海体育台", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = LiveCell::create("LiveCell");
        // Blue is neither of the two colours the row sets, so a title that is still blue shows
        // that no colour was applied.
        cell->cellTitle->setTextColor(gfx::Color::blue());
        // A title without keywords goes into the single label over the full height. Keywords, or
        // the no-signal text standing in for them, move it to the upper label.
        cell->updateTitleContentWithKeyWordStr(c.keywords, c.title, std::nullopt, c.noSignal, c.important);
        EXPECT_EQ(cell->cellTitleSingle->text(), c.single);
        EXPECT_EQ(cell->cellTitle->text(), c.titleText);
        EXPECT_EQ(cell->cellKeys->text(), c.keys);
        // Colour is checked on the label that carries the text, since the other one stays empty.
        const auto& shown = c.single.empty() ? cell->cellTitle : cell->cellTitleSingle;
        EXPECT_EQ(shown->textColor(), c.colour.value_or(gfx::Color::blue()));
    }
    // An attributed title is shown as given.
    auto cell = LiveCell::create("LiveCell");
    // The attributed text wins over the plain title given with it, so "<b>x</b>" must not appear.
    cell->updateTitleContentWithKeyWordStr("", "<b>x</b>", gfx::AttributedString("金鹰 vs 银狐"), false, false);
    // Checked first, because the next line reads through the optional text.
    ASSERT_TRUE(cell->cellTitleSingle->attributedText());
    EXPECT_EQ(cell->cellTitleSingle->attributedText()->string(), "金鹰 vs 银狐");

    // The access mark and the clock take turns.
    EXPECT_TRUE(cell->cellAccessAlertV->isHidden());
    EXPECT_TRUE(cell->cellGuess->isHidden());
    cell->updateAccessoryLabContentText("已结束", true);
    EXPECT_FALSE(cell->cellAccessAlertV->isHidden());
    EXPECT_TRUE(cell->cellClockBtn->isHidden());
    EXPECT_EQ(cell->cellAccessAlertV->text(), "已结束");
    // No text together with false hides the mark but does not clear it: "已结束" is still there two
    // checks later.
    cell->updateAccessoryLabContentText(std::nullopt, false);
    EXPECT_TRUE(cell->cellAccessAlertV->isHidden());
    EXPECT_FALSE(cell->cellClockBtn->isHidden());
    EXPECT_EQ(cell->cellAccessAlertV->text(), "已结束");

    cell->setFrame({0, 0, 320, 60});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->cellTime->frame(), (gfx::Rect{0, 0, 60, 60}));
    EXPECT_EQ(cell->cellTime->text(), "00:00");
    // Title and keywords share the height, 40 + 20 = 60, and both start right of the 60-point time
    // column.
    EXPECT_EQ(cell->cellTitle->frame(), (gfx::Rect{60, 0, 200, 40}));
    EXPECT_EQ(cell->cellKeys->frame(), (gfx::Rect{60, 40, 200, 20}));
    // The single title uses the whole height because no keyword line lies below it.
    EXPECT_EQ(cell->cellTitleSingle->frame(), (gfx::Rect{60, 0, 200, 60}));
    EXPECT_EQ(cell->cellClockBtn->frame(), (gfx::Rect{270, 0, 50, 60}));
    // Clock and access mark both end at the right edge: 270 + 50 and 265 + 55 are 320. They
    // overlap, which works because one of them is hidden at a time.
    EXPECT_EQ(cell->cellAccessAlertV->frame(), (gfx::Rect{265, 0, 55, 60}));
    EXPECT_EQ(cell->cellGuess->frame().size, (gfx::Size{30, 15}));
}

TEST_F(OlderRowCellsTest, OlderRowsRenderInDayAndNight) {
    auto rows = ui::View::create();
    // The height is the sum of the rows: 80 + 80 + 65 + 65 = 290.
    rows->setFrame({0, 0, 375, 290});
    rows->setBackgroundColor(gfx::Color::white());
    const auto important = pxnRowFor({{"title", "<b>云海超级联赛 红星-蓝河</b>"}, {"time", "09:00"},
                                      {"home_score", "2"}, {"visit_score", "1"}, {"period_cn", "下半场"}});
    const auto ordinary = pxnRowFor({{"id", "62"}, {"title", "云海甲级联赛 北城-南港"}, {"home_team", "北城"},
                                     {"visit_team", "南港"}});
    auto plain = LiveCell::create("LiveCell");
    plain->updateTitleContentWithKeyWordStr("", "<b>东岭篮球 金鹰-银狐</b>", std::nullopt, false, true);
    auto signal = LiveCell::create("LiveCell");
    signal->updateTitleContentWithKeyWordStr("云海体育台", "北城-南港", std::nullopt, false, false);
    signal->updateAccessoryLabContentText(std::nullopt, true);
    // The guess mark starts hidden, so it is switched on here to appear in the picture.
    signal->cellGuess->setHidden(false);
    double top = 0;
    // The rows are of two classes, so the list names their common base type; it could not be
    // deduced from the elements.
    for (const std::shared_ptr<ui::TableViewCell>& row :
         std::initializer_list<std::shared_ptr<ui::TableViewCell>>{important, ordinary, plain, signal}) {
        // Picks the height by comparing pointers: the two constraint rows get 80, the plain ones
        // 65.
        const double height = row == important || row == ordinary ? 80 : 65;
        row->setFrame({0, top, 375, height});
        rows->addSubview(row);
        top += height;
    }
    rows->layoutIfNeeded();
    renderOlderRows(rows, "older-rows-day.png");
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    // Lays the same rows out again under the new theme, so the night picture shows views that
    // lived through the switch.
    rows->layoutIfNeeded();
    renderOlderRows(rows, "older-rows-night.png");
    // The theme manager is shared, so the normal theme is put back for later tests.
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);
}

}  // namespace
