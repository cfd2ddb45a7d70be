// Banners between the video rows: placement across days, closing until the next pull, the
// slot's address, and answers that go to the list that asked.

#include "tests/video/VideoTabFixture.h"

#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "core/AppConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "app/AppDelegate.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using namespace videotest;

// Banners are checked on two levels: insertBanerList runs directly on hand-built days, then the
// video page runs against answers from the fixture. A slot in AppConfig gives the page an address
// to ask, the answer fills the content of that slot, and insertBannerDataToDaily places the
// content among the rows of the list the slot belongs to. The slots live in the shared AppConfig,
// so the page tests set theirs before the page is shown.
KRTBannerContent banner(const std::string& position, const std::string& name = "广告") {
    KRTBannerContent ad;
    ad.position = position;
    ad.content = name;
    ad.url = "http://web.qv.quorvex.test/activity/" + name + ".htm";
    return ad;
}

// One day for each count, with 0 giving a day without rows. Clip numbers run on across the days:
// {3, 10} makes v1 to v3, then v4 to v13. The date has room for one digit, so it stays well formed
// up to nine days.
VideoList daysOfRows(const std::vector<int>& counts) {
    VideoList list;
    int number = 0;
    for (const int count : counts) {
        VideoDay day{"2026-12-0" + std::to_string(list.size() + 1), "", {}};
        for (int row = 0; row < count; ++row) day.rows.emplace_back(clip("v" + std::to_string(++number)));
        list.push_back(day);
    }
    return list;
}

// Where the banners stand: (day, row, name).
std::vector<std::tuple<std::size_t, std::size_t, std::string>> bannersIn(const VideoList& list) {
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> found;
    for (std::size_t day = 0; day < list.size(); ++day) {
        for (std::size_t row = 0; row < list[day].rows.size(); ++row) {
            // Clip rows yield no banner and are left out, but they still count towards the row
            // numbers reported.
            if (const auto ad = bannerOfRow(list[day].rows[row])) found.emplace_back(day, row, ad->content);
        }
    }
    return found;
}

class VideoBannerTest : public VideoTabFixture {
protected:
    // The pointer to member lets one helper fill whichever slot a test needs. The whole item is
    // replaced, so nothing from an earlier test stays in it.
    void slot(std::shared_ptr<KRTBannerItem> AppConfig::*member, const std::string& path, bool enable = true) {
        AppConfig::sharedManager().*member =
            std::make_shared<KRTBannerItem>(KRTBannerItem{enable, {}, "slot", "http://ad.qv.quorvex.test" + path});
    }
    static Json answer(const std::vector<std::pair<std::string, std::string>>& entries) {
        Json list = Json::array();
        for (const auto& [position, name] : entries) {
            list.push_back({{"id", name}, {"type", "banner_img"}, {"position", position}, {"content", name},
                            {"url", "http://web.qv.quorvex.test/" + name + ".htm"}, {"ratio", "20:3"}});
        }
        return list;
    }
};

TEST_F(VideoBannerTest, BannersArePlacedByTheirPositionCountedAcrossTheDays) {
    struct Case {
        std::vector<int> days;
        std::vector<std::string> positions;
        std::vector<std::tuple<std::size_t, std::size_t, std::string>> placed;
    };
    // The order of the banners does not matter: {"5", "2"} places like {"2", "5"}. After three
    // rows, position 3 opens the second day, and 9 becomes row 9 - 3 = 6 there. An empty day takes
    // no banner, so position 1 of {0, 4} falls in the second day. Positions outside the list are
    // dropped, not moved to the end: 20 among 13 rows, -1, and 2 in a list of two rows.
    const Case cases[] = {
        // Rows are counted as they stand, the banner placed before included: row 5 of the list is
        // row 1 of the second day once the first day holds four rows.
        {{3, 10}, {"2", "5"}, {{0, 2, "2"}, {1, 1, "5"}}},
        {{3, 10}, {"5", "2"}, {{0, 2, "2"}, {1, 1, "5"}}},
        {{3, 10}, {"3", "9"}, {{1, 0, "3"}, {1, 6, "9"}}},
        {{5, 8}, {"20", "4"}, {{0, 4, "4"}}},
        {{0, 4}, {"1"}, {{1, 1, "1"}}},
        {{2}, {"-1", "2"}, {}},
    };
    for (const auto& c : cases) {
        auto list = daysOfRows(c.days);
        std::vector<KRTBannerContent> banners;
        for (const auto& position : c.positions) banners.push_back(banner(position, position));
        VideolistViewController::insertBanerList(banners, list);
        EXPECT_EQ(bannersIn(list), c.placed) << ::testing::PrintToString(c.positions);
        // Placing again replaces the banner standing at each position.
        VideolistViewController::insertBanerList(banners, list);
        EXPECT_EQ(bannersIn(list), c.placed) << "placed twice";
    }
}

TEST_F(VideoBannerTest, AClosedBannerStaysAwayUntilThePullAndADisabledSlotHasNoAddress) {
    slot(&AppConfig::bannerVideoZuqiuNewest, "/list/video-4.htm");
    slot(&AppConfig::bannerVideoZuqiuRecommend, "/list/video-1.htm", false);
    serve("/list/video-4.htm", answer({{"1", "横幅"}}).dump());
    // An answer stands ready for the disabled slot too, so asking for it by mistake would bring a
    // visible banner.
    serve("/list/video-1.htm", answer({{"1", "不该出现"}}).dump());
    serveDay("zuqiu", dayText(0), videos("足球", 12));
    show(2, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->type, 4);
    ASSERT_EQ(video->bannerUrl(), "http://ad.qv.quorvex.test/list/video-4.htm");
    ASSERT_EQ(bannersIn(video->arrNewZuQiu).size(), 1u);
    EXPECT_EQ(bannersIn(video->arrNewZuQiu).front(), std::make_tuple(std::size_t{0}, std::size_t{1}, std::string("横幅")));
    // The ratio 20:3 sets the height: 375 - 16 = 359 points of width give 53.85, plus 41 makes
    // 94.85, rounded up to 95.
    EXPECT_EQ(video->tableViewHeightForRowAtIndexPath(*video->pullTableV, ui::IndexPath::forRow(1, 0)),
              std::ceil((375 - 16) / (20.0 / 3) + 41));

    video->deleteBannerForCurrentAtIndexPath(ui::IndexPath::forRow(1, 0));
    EXPECT_TRUE(bannersIn(video->arrNewZuQiu).empty());
    // Closing empties the slot as well as the row, and bannerUrl then gives no address. Without
    // both, coming back to the list would place or fetch the banner again.
    EXPECT_TRUE(AppConfig::sharedManager().bannerVideoZuqiuNewest->content.empty());
    EXPECT_EQ(video->bannerUrl(), std::nullopt);

    // Away to the recommended football list (its slot is disabled) and back.
    const auto asked = requestsUnder("/list/").size();
    video->_switchBtn->btnSelectOrigionAtIndex(1);
    video->btnSelectIndexAction(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->type, 1);
    EXPECT_EQ(video->bannerUrl(), std::nullopt);
    video->_switchBtn->btnSelectOrigionAtIndex(2);
    video->btnSelectIndexAction(2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->type, 4);
    EXPECT_TRUE(bannersIn(video->arrNewZuQiu).empty());
    EXPECT_EQ(requestsUnder("/list/").size(), asked) << "nothing asked while closed or disabled";

    video->pullTableViewDidTriggerRefresh(*video->pullTableV);
    ASSERT_TRUE(settle());
    EXPECT_EQ(bannersIn(video->arrNewZuQiu).size(), 1u) << "the pull brought the banner back";
}

TEST_F(VideoBannerTest, AnAnswerFillsTheSlotOfTheListThatAskedAndListsAreToldApartByIdentity) {
    slot(&AppConfig::bannerVideoNBARecommend, "/list/video-0.htm");
    slot(&AppConfig::bannerVideoNBANewest, "/list/video-2.htm");
    serve("/list/video-0.htm", answer({{"1", "推荐横幅"}}).dump());
    show(1, 0);
    ASSERT_TRUE(settle());
    // Emptied after the first load of the page, so that the one entry found below must come from
    // the request made next.
    AppConfig::sharedManager().bannerVideoNBARecommend->content.clear();
    video->type = 0;
    // The address is read while type is 0 and the answer arrives when it is 2, so the slot has to
    // follow from the request and not from the type at arrival.
    video->requestBannerWithUrl(video->bannerUrl());
    video->type = 2;  // the user switched lists before the answer came
    ASSERT_TRUE(settle());
    EXPECT_EQ(AppConfig::sharedManager().bannerVideoNBARecommend->content.size(), 1u);
    EXPECT_TRUE(AppConfig::sharedManager().bannerVideoNBANewest->content.empty());

    // Two lists with equal days: each gets only its own slot's banners.
    video->arrNewsNBA = daysOfRows({4});
    video->arrTuiJianNBA = daysOfRows({4});
    video->insertBannerDataToDaily(video->arrNewsNBA);
    EXPECT_TRUE(bannersIn(video->arrNewsNBA).empty());
    video->insertBannerDataToDaily(video->arrTuiJianNBA);
    EXPECT_EQ(bannersIn(video->arrTuiJianNBA).size(), 1u);

    // "ShouldRefreshBanner" empties every slot and asks again for the list on show.
    const std::string shown = "/list/video-" + std::to_string(video->type) + ".htm";
    const auto asked = requestsUnder(shown).size();
    fnd::NotificationCenter::defaultCenter().post(AppDelegate::kShouldRefreshBanner);
    // Checked before settle, so the slots have to be emptied while the notification is being
    // posted, ahead of the new answer.
    EXPECT_TRUE(AppConfig::sharedManager().bannerVideoNBARecommend->content.empty());
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsUnder(shown).size(), asked + 1);
}

}  // namespace
