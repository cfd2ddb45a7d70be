/*
 * Checks the two table cells of the schedule screen, match rows and headline rows, by filling them
 * with entries built from JSON and reading back their labels, button and frames. Match rows
 * combine an entry with what the shared score poller holds, so the first test lets the poller load
 * from a loopback server before it builds a row. The poller, the settings and the notification
 * service are shared by the whole process, which is why tests set the values they depend on before
 * filling a cell. Match times are fixed on 2026-12-13, so the expectations need a clock that reads
 * between 09:00 and 19:30 on that day.
 */
#include "schedule/HeadCell.h"
#include "schedule/HeadElement.h"
#include "news/HeadLinesInfo.h"
#include "schedule/KRTMatchViewCell.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/MatchLinkInfo.h"

#include "app/KRTBannerContent.h"
#include "app/SettingValues.h"
#include "news/HotFocusElement.h"
#include "platform/foundation/date/Date.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/services/LocalNotifications.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "tests/schedule/ScoreServer.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using fnd::Json;

// Builds an entry for a match at 19:30, which the tests treat as not yet begun.
std::shared_ptr<MatchLinkInfo> rowEntry(const Json& extra) {
    Json dic = {{"id", "41"}, {"sdate", "2026-12-13"}, {"time", "19:30"}, {"title", "云海超级联赛 红星-蓝河"},
                {"home_team", "红星"}, {"visit_team", "蓝河"}, {"keywords", "直播"}};
    // Keys in extra replace the defaults, so a case names just what differs: {"time", "09:00"}
    // turns the same match into a begun one.
    for (const auto& [key, value] : extra.items()) dic[key] = value;
    auto entry = BaseObject::create<MatchLinkInfo>(dic);
    // The attributed title is prepared before the entry reaches a cell, as it has to reflect the
    // merged fields.
    entry->updateContentTitleAttributed();
    return entry;
}

std::shared_ptr<KRTMatchViewCell> rowFor(const std::shared_ptr<MatchLinkInfo>& entry) {
    auto cell = KRTMatchViewCell::create("PXNMatchTableViewCell");
    cell->setMatch(entry);
    return cell;
}

class MatchRowCellTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The poller is stopped before settling, since a running one could keep starting loads
        // while the test waits for them to end.
        KRTScoreActivityHelper::sharedActivity().stop();
        ASSERT_TRUE(scheduletest::settle());
    }
};

// Rows are compared with and without live values: the poller knows match 41 alone, so the cases
// with ids 42 to 45 must draw on their own entry.
TEST_F(MatchRowCellTest, NamesTitleAndButtonFollowTheEntryAndThePollersValues) {
    scheduletest::ScoreServer server;
    auto& poller = KRTScoreActivityHelper::sharedActivity();
    poller.scoreHostBase = server.origin();
    server.setFile("/json/list_code.htm", R"({"code":"2"})");
    server.setFile("/json/list.htm", Json{{"code", 2},
                                          {"list", Json::array({{{"id", "41"}, {"big_score_1", "3"},
                                                                 {"big_score_2", "1"}, {"home_score", "2"},
                                                                 {"visit_score", "0"}, {"period_cn", "下半场"}}})}}
                                         .dump());
    poller.start();
    // Rows are built after match 41 has arrived; a row filled earlier would have no live values to
    // show.
    ASSERT_TRUE(qvtest::runUntil([&] { return poller.checkoutMatchFromId(41) != nullptr; }));

    struct Case {
        const char* name;
        Json entry;
        std::string home;
        std::string visit;
        std::string title;
        bool bold;
        std::string buttonTitle;
        bool showAlert;
    } cases[] = {
        // The live big scores win over the entry's own aggregate scores; the live scores show.
        {"live", {{"id", "41"}, {"time", "09:00"}, {"total_score_h", "5"}, {"total_score_v", "4"}},
         "红星(3)", "蓝河(1)", " 2 - 0 ", true, "下半场", false},
        {"aggregate", {{"id", "42"}, {"total_score_h", "5"}, {"total_score_v", "4"}}, "红星(5)", "蓝河(4)",
         "云海超级联赛", false, "", true},
        {"zeros", {{"id", "43"}, {"home_score", "0"}, {"visit_score", "0"}}, "红星", "蓝河", " 0 - 0 ", true, "",
         true},
        {"one score", {{"id", "44"}, {"home_score", "1"}, {"visit_score", ""}}, "红星", "蓝河", "云海超级联赛", false,
         "", true},
        {"begun without period", {{"id", "45"}, {"time", "09:00"}}, "红星", "蓝河", "云海超级联赛", false, "进行中",
         false},
    };
    // A "0" counts as a score, so "zeros" shows " 0 - 0 ", while an empty score on one side makes
    // the title fall back to the league name. That name is the entry's title without its "红星-蓝河"
    // part.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = rowFor(rowEntry(c.entry));
        EXPECT_EQ(cell->homeTeamNameLabel->text(), c.home);
        EXPECT_EQ(cell->guestTeamNameLabel->text(), c.visit);
        EXPECT_EQ(cell->titleLabel->text(), c.title);
        EXPECT_EQ((cell->titleLabel->font().weight() == gfx::Font::Weight::Bold), c.bold);
        // A score title is bold with a line count of 1; a league name is not bold and has a count
        // of 0.
        EXPECT_EQ(cell->titleLabel->numberOfLines(), c.bold ? 1 : 0);
        // A button without a title and one with an empty title are treated alike here.
        EXPECT_EQ(cell->liveButton->titleForState(ui::ControlStates::Normal).value_or(""), c.buttonTitle);
        EXPECT_EQ(cell->isShowAlert, c.showAlert);
        EXPECT_EQ(cell->dateLabel->text(), cell->match()->infoTime);
    }
}

// Presses the alarm button below and at the notification limit, counting callbacks to tell an
// accepted press from an ignored one.
TEST_F(MatchRowCellTest, AlarmPressTogglesAndStopsAtTheNotificationLimit) {
    auto& system = svc::LocalNotifications::shared();
    const auto cell = rowFor(rowEntry({}));
    int calls = 0;
    bool lastShowAlert = false;
    cell->setActionButtonPressedCallbacks([&](ui::Button&, bool showAlert) {
        ++calls;
        lastShowAlert = showAlert;
    });
    cell->actionLivePressed();
    EXPECT_TRUE(cell->liveButton->isSelected());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(lastShowAlert);

    for (int i = 0; i < 64; ++i) {
        svc::LocalNotification notification;
        // Fire dates start an hour ahead and lie one second apart, so none of the 64 falls due
        // during the test.
        notification.fireDate = fnd::Date::now().adding(3600 + i).secondsSince1970();
        notification.alertBody = "提醒";
        system.scheduleLocalNotification(notification);
    }
    // At the limit a selected alarm can still be taken away, an unselected one not set.
    cell->actionLivePressed();
    EXPECT_FALSE(cell->liveButton->isSelected());
    EXPECT_EQ(calls, 2);
    cell->actionLivePressed();
    // The third press is refused: the button stays unselected and the callback count stays at 2.
    EXPECT_FALSE(cell->liveButton->isSelected());
    EXPECT_EQ(calls, 2);
    // Emptying the service makes the next check meaningful: the begun match must refuse the press
    // because of its start time, not because of the limit.
    system.cancelAllLocalNotifications();

    // A begun match ignores presses below the limit.
    const auto begun = rowFor(rowEntry({{"time", "09:00"}}));
    begun->actionLivePressed();
    EXPECT_FALSE(begun->liveButton->isSelected());
}

TEST_F(MatchRowCellTest, LayoutPlacesTheColumnsAndTheTitleSpansWithoutNames) {
    // A fixed measurer makes text sizes independent of installed fonts, which the exact heights
    // below rely on.
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    const auto cell = rowFor(rowEntry({}));
    cell->setFrame({0, 0, 320, 80});
    cell->layoutIfNeeded();
    // At width 320 the columns run date 0-40, home 40-120, title 120-200, guest 200-280, button
    // 280-320. The 20 point date label is centred in the 80 point row: (80 - 20) / 2 = 30.
    EXPECT_EQ(cell->dateLabel->frame(), (gfx::Rect{0, 30, 40, 20}));
    EXPECT_EQ(cell->liveButton->frame(), (gfx::Rect{280, 0, 40, 80}));
    EXPECT_EQ(cell->homeTeamNameLabel->frame().x(), 40);
    EXPECT_EQ(cell->homeTeamNameLabel->frame().width(), 80);
    EXPECT_EQ(cell->guestTeamNameLabel->frame().x(), 200);
    EXPECT_EQ(cell->titleLabel->frame().x(), 120);
    EXPECT_EQ(cell->titleLabel->frame().width(), 80);

    const auto bare = rowFor(rowEntry({{"home_team", ""}, {"visit_team", ""}}));
    bare->setFrame({0, 0, 320, 80});
    bare->layoutIfNeeded();
    // Without team names the title takes the room between date and button, less 5 points on either
    // side: it starts at 40 + 5 = 45 and is 240 - 10 = 230 wide.
    EXPECT_EQ(bare->titleLabel->frame().x(), 45);
    EXPECT_EQ(bare->titleLabel->frame().width(), 230);
    // The height formula at 320: team columns of 80 points (5 CJK characters of 14 pt a line)
    // and a middle column of 80 points.
    const double line14 = 14 * 1.2;
    const double line11 = 11 * 1.2;
    const auto longNames = rowEntry({{"home_team", "红星联合足球俱乐部"}, {"title", "短"}, {"keywords", ""}});
    // Nine characters at five a line need two lines: 2 * 16.8 + 55 = 88.6, rounded up to 89.
    EXPECT_DOUBLE_EQ(KRTMatchViewCell::configuretionGetHeightWithTableView(320, *longNames),
                     std::ceil(2 * line14 + 50 + 5));
    const auto longTitle = rowEntry({{"title", "云海超级联赛第十八轮焦点之战"}});
    // Fourteen characters need three lines: 50.4 + 5 + 5 + 13.2 + 5 = 78.6, rounded up to 79. One
    // line of names would give just 16.8 + 55 = 71.8 by the sum above, so here the middle column
    // decides the height.
    EXPECT_DOUBLE_EQ(KRTMatchViewCell::configuretionGetHeightWithTableView(320, *longTitle),
                     std::ceil(3 * line14 + 5 + 5 + line11 + 5));
}

// One cell goes from headline to ad and back, as a reused row would, so the ad mark and title must
// follow the latest content.
TEST_F(MatchRowCellTest, HeadlineAndAdRowsFollowThePictureRule) {
    auto item = std::make_shared<HotFocusInfo>();
    item->infoTitle = "红星主帅赛后谈话";
    auto ad = std::make_shared<KRTBannerContent>();
    ad->content = "云海体育用品节";
    const auto cell = HeadCell::create("cellHeadIdentify");
    cell->setupView();
    cell->setHeadFocusInfo(item);
    EXPECT_TRUE(cell->lblBanner->isHidden());
    EXPECT_EQ(cell->cellTitle->text(), "红星主帅赛后谈话");
    cell->setBannerItem(ad);
    EXPECT_FALSE(cell->lblBanner->isHidden());
    EXPECT_EQ(cell->cellTitle->text(), "云海体育用品节");
    EXPECT_EQ(cell->bannerItem(), ad);
    // The ad is cleared before the headline is set again; the ad mark must then be hidden once
    // more.
    cell->setBannerItem(nullptr);
    cell->setHeadFocusInfo(item);
    EXPECT_TRUE(cell->lblBanner->isHidden());

    SettingValues::shared().showImg = 0;
    EXPECT_EQ(HeadCell::picturesAllowed(), false);
    SettingValues::shared().showImg = 1;
    EXPECT_EQ(HeadCell::picturesAllowed(), true);
}

// The score is replaced by "VS" when bifeng is 1 and the item's model is "over"; the "news" item
// keeps its "2:1" under the same setting.
TEST_F(MatchRowCellTest, HeadlineElementRowsHideScoresOfFinishedMatchesWhenAsked) {
    HeadElement element;
    element.initContentWithDic(Json::parse(R"({"is_show":true,"title":"焦点","list":[
        {"title":"金鹰 102-99 银狐","model":"over"},{"title":"红星 2:1 蓝河","model":"news"}]})"));
    EXPECT_TRUE(element.headShow);
    EXPECT_EQ(element.headTitle, "焦点");
    // An assertion that ends the test, because the loop below indexes items 0 and 1.
    ASSERT_EQ(element.headList.size(), 2u);
    const auto cell = HeadCell::create("cellHeadIdentify");
    struct Case {
        int bifeng;
        std::size_t item;
        std::string title;
    } cases[] = {{1, 0, "金鹰 VS 银狐"}, {0, 0, "金鹰 102-99 银狐"}, {1, 1, "红星 2:1 蓝河"}};
    for (const auto& c : cases) {
        // The setting is changed before the cell is filled, as the title is worked out from it at
        // that point.
        SettingValues::shared().bifeng = c.bifeng;
        cell->setHeadLinesInfo(element.headList[c.item]);
        EXPECT_EQ(cell->cellTitle->text(), c.title);
        EXPECT_TRUE(cell->lblBanner->isHidden());
    }
    // The setting is shared, so it goes back to 0 for later tests.
    SettingValues::shared().bifeng = 0;
}

}  // namespace
