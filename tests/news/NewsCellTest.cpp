// The common list cell: what it shows for each kind of item and for ads, the comment counts
// (the cache, the half-second wait, rows reused before an answer comes) and the ad video that
// plays inside the row.

#include "tests/news/NewsTabFixture.h"

#include "app/KRTBannerContent.h"
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "follow/KRTGather.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/QVLabel.h"
#include "video/InCellVideoPlayerView.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using namespace newstest;

class NewsCellTest : public NewsTabFixture {
protected:
    std::shared_ptr<QVInformationCommonTableViewCell> cell = QVInformationCommonTableViewCell::create();
};

// Moves the manual clock on in small steps until `done` holds: each row's wait starts when its
// turn in the count queue comes, on a worker thread.
bool advanceUntil(const std::function<bool()>& done) {
    return qvtest::runUntil([&] {
        qvtest::advance(0.1);
        return done();
    });
}

std::shared_ptr<KRTGather> gather(const std::string& model, const std::string& tag, const std::string& key = "") {
    auto item = std::make_shared<KRTGather>();
    item->model = model;
    item->tag = tag;
    item->title = "标题" + model + tag;
    item->pinglun = key;
    item->createtime = "2026-12-13 09:00:00";
    return item;
}

TEST_F(NewsCellTest, EachKindOfItemShowsItsMarks) {
    struct Case {
        std::string model;
        std::string tag;
        bool badge;
        bool tagShown;
        bool count;
        bool play;
    } cases[] = {
        {"web", "专题", true, false, false, false},
        {"topic", "", false, false, false, false},
        {"video", "", false, false, true, true},
        {"news", "独家", false, true, true, false},
        {"", "", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model + c.tag);
        cell->setGather(gather(c.model, c.tag));
        EXPECT_EQ(!cell->lblBanner->isHidden(), c.badge);
        if (c.badge) EXPECT_EQ(cell->lblBanner->text(), c.tag);
        EXPECT_EQ(!cell->top->isHidden(), c.tagShown);
        EXPECT_EQ(!cell->discussLabel->isHidden(), c.count);
        EXPECT_EQ(!cell->discussimageview->isHidden(), c.count);
        EXPECT_EQ(!cell->imgPlay->isHidden(), c.play);
        EXPECT_EQ(cell->imgWidth, 90);
        EXPECT_EQ(cell->bottomLabel->text(), "1小时前");
    }
}

TEST_F(NewsCellTest, AnAdShowsItsBadgeAndCountsAnImpressionEveryTime) {
    auto ad = std::make_shared<KRTBannerContent>();
    ad->content = "球迷商店";
    ad->show_ping_urls = {"http://ad.qv.quorvex.test/ping/show.htm"};
    site.setFile("/ping/show.htm", "{}");
    cell->setBannerItem(ad);
    EXPECT_EQ(cell->lblBanner->text(), "广告");
    EXPECT_FALSE(cell->lblBanner->isHidden());
    EXPECT_TRUE(cell->imgPlay->isHidden());
    EXPECT_TRUE(cell->discussLabel->isHidden());
    EXPECT_EQ(cell->imgWidth, 90);
    EXPECT_EQ(cell->comment, "");
    EXPECT_EQ(cell->titleLabel->text(), "球迷商店");
    cell->setBannerItem(ad);
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.count("/ping/show.htm"), 2u);

    ad->videoUrl = "http://v.quorvex.test/ad.mp4";
    cell->setBannerItem(ad);
    EXPECT_EQ(cell->imgWidth, 180);
    EXPECT_FALSE(cell->imgPlay->isHidden());
    EXPECT_TRUE(cell->headImage->isUserInteractionEnabled());
}

TEST_F(NewsCellTest, OnMobileDataWithPicturesOffTheRowKeepsThePlaceholder) {
    setOnWiFi(false);
    SettingValues::shared().showImg = 0;
    auto item = gather("news", "");
    item->thumbnail = "http://img.qvcdn.quorvex.test/news/nba-1.png";
    cell->setGather(item);
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.count("/news/nba-1.png"), 0u);
    EXPECT_FALSE(cell->headImage->image().isNull());
}

TEST_F(NewsCellTest, CountsAreAskedHalfASecondLaterOnlyForTheItemStillShown) {
    site.setFile("/json/news/2026/12/13/1_count.json", R"({"all_num":12})");
    site.setFile("/json/news/2026/12/13/2_count.json", R"({"all_num":0})");
    // No key: "0" and no request.
    cell->setGather(gather("news", "", ""));
    EXPECT_EQ(cell->discussLabel->text(), "0");
    // A key whose row is given another item before the half second ends asks nothing.
    cell->setGather(gather("news", "", "news-2026-12-13-1"));
    cell->setGather(gather("news", "", "news-2026-12-13-2"));
    ASSERT_TRUE(advanceUntil([&] { return site.count("/json/news/2026/12/13/2_count.json") == 1; }));
    qvtest::advance(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.count("/json/news/2026/12/13/1_count.json"), 0u);
    EXPECT_EQ(site.count("/json/news/2026/12/13/2_count.json"), 1u);
    EXPECT_EQ(cell->discussLabel->text(), "0") << "the number 0";

    // An answer that comes after the row was reused is kept, and shown when the item is back.
    site.hold("/json/news/2026/12/13/1_count.json");
    cell->setGather(gather("news", "", "news-2026-12-13-1"));
    ASSERT_TRUE(advanceUntil([&] { return site.count("/json/news/2026/12/13/1_count.json") == 1; }));
    cell->setGather(gather("news", "", "news-2026-12-13-2"));
    site.release("/json/news/2026/12/13/1_count.json");
    ASSERT_TRUE(settle());
    EXPECT_EQ(cell->discussLabel->text(), "0");
    cell->setGather(gather("news", "", "news-2026-12-13-1"));
    EXPECT_EQ(cell->discussLabel->text(), "12") << "from the cache at once";

    // A key that is no comment path sends nothing.
    EXPECT_FALSE(QVInformationCommonTableViewCell::countAddress("../secret"));
    EXPECT_EQ(*QVInformationCommonTableViewCell::countAddress("news-2026-12-13-1"),
              "http://comment.qvcdn.quorvex.test/json/news/2026/12/13/1_count.json");
    qvtest::advance(1);
    ASSERT_TRUE(settle());
}

TEST_F(NewsCellTest, FifteenRowsAskingAtOnceHoldAtMostTenPlaces) {
    const auto countPath = [](int row) { return "/json/news/2026/12/13/" + std::to_string(row) + "_count.json"; };
    const auto askedOf = [&](int first, int last) {
        std::size_t asked = 0;
        for (int row = first; row <= last; ++row) asked += site.count(countPath(row));
        return asked;
    };
    std::vector<std::shared_ptr<QVInformationCommonTableViewCell>> rows;
    for (int row = 1; row <= 15; ++row) {
        const std::size_t waiting = fnd::RunLoop::main().scheduledCount();
        rows.push_back(QVInformationCommonTableViewCell::create());
        rows.back()->setGather(gather("news", "", "news-2026-12-13-" + std::to_string(row)));
        // The first ten each take a place at once and wait their half second on the main loop;
        // the rest find the places taken.
        if (row <= 10) {
            ASSERT_TRUE(qvtest::runUntil([&] { return fnd::RunLoop::main().scheduledCount() > waiting; })) << row;
        }
    }
    qvtest::advance(QVInformationCommonTableViewCell::kCountDelay);
    ASSERT_TRUE(settle());
    EXPECT_EQ(askedOf(1, 10), 10u);
    EXPECT_EQ(askedOf(11, 15), 0u) << "no more than ten at once";
    // The last row to ask takes the first free place; the rows between were dropped as it asked.
    ASSERT_TRUE(advanceUntil([&] { return site.count(countPath(15)) == 1; }));
    qvtest::advance(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(askedOf(11, 14), 0u);
    EXPECT_EQ(askedOf(1, 15), 11u);
}

TEST_F(NewsCellTest, AnAdVideoPlaysInTheRowPausesWhenItLeavesAndComesBackPaused) {
    auto ad = std::make_shared<KRTBannerContent>();
    ad->videoUrl = "http://v.quorvex.test/ad.mp4";
    cell->setBannerItem(ad);
    cell->videoPlayAction();
    ASSERT_TRUE(cell->player);
    const auto player = cell->player;
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->isBottomBarHidden());
    EXPECT_EQ(cell->headImage->alpha(), 0);

    cell->pausePlay();
    EXPECT_FALSE(cell->player);
    EXPECT_FALSE(player->isPlaying());

    auto other = QVInformationCommonTableViewCell::create();
    other->setBannerItem(ad);
    EXPECT_EQ(other->player, player) << "the kept player comes back, paused";
    EXPECT_EQ(other->headImage->alpha(), 0);
    other->setGather(gather("news", ""));
    EXPECT_FALSE(other->player) << "an item takes the player out of the row";

    other->setBannerItem(ad);
    other->videoPlayAction();
    const auto second = other->player;
    EXPECT_TRUE(player->isDestroyed()) << "a new tap starts a new player";
    second->playDidEnd();
    EXPECT_FALSE(other->player);
    EXPECT_TRUE(second->isDestroyed());
    EXPECT_EQ(other->headImage->alpha(), 1);
    auto third = QVInformationCommonTableViewCell::create();
    third->setBannerItem(ad);
    EXPECT_FALSE(third->player) << "a player that played to its end is not kept";
    EXPECT_EQ(third->headImage->alpha(), 1);
}

}  // namespace
