/*
 * Checks the two kinds of banner row: how their size follows from the picture's ratio, when a
 * picture is fetched, and what is reported to the ad's addresses. Cells are built alone through
 * cellFor or inside a real table fed by BannerListSource, and the test server's request counts
 * show what they did. Because loads finish asynchronously, the tests wait for a request or for the
 * placeholder to be replaced before they go on. Settings such as showImg and the network state are
 * shared, so they have to be set before the cell receives its banner.
 */
#include "tests/app/LaunchAdTestSupport.h"

#include "app/BannerCell.h"
#include "app/BannerItem.h"
#include "app/NetworkState.h"
#include "app/QVBannerTableViewCell.h"
#include "app/SettingValues.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

namespace {

// A list of plain rows with one banner row at index 1, as the owners build it.
class BannerListSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit BannerListSource(KRTBannerContent banner) : banner_(std::move(banner)) {}
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return rows_; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override {
        if (indexPath.row == 1 && hasBanner_) {
            // Without a reusable cell the cast yields null and a new one is made. Both paths then
            // go through setBannerItem and setCloseCell, since a reused cell may still carry its
            // former banner and block.
            auto cell = std::dynamic_pointer_cast<QVBannerTableViewCell>(
                table.dequeueReusableCellWithIdentifier(QVBannerTableViewCell::kReuseIdentifier));
            if (!cell) {
                cell = QVBannerTableViewCell::create<QVBannerTableViewCell>(ui::TableViewCellStyle::Default,
                                                                            QVBannerTableViewCell::kReuseIdentifier);
            }
            cell->setBannerItem(banner_);
            // The block holds the source's address, so the source has to live as long as a cell
            // that can still be tapped.
            cell->setCloseCell([this] { ++closed; });
            return cell;
        }
        auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText(indexPath.row == 0 ? "青岚队 2:1 北原星队" : "寒风杯第三轮前瞻");
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override {
        // Uses the same condition as the cell method. If the two disagreed, a banner would get a
        // text row's height or the reverse.
        return indexPath.row == 1 && hasBanner_ ? QVBannerTableViewCell::heightForBanner(banner_, table) : 60;
    }
    int closed = 0;

private:
    KRTBannerContent banner_;
    long rows_ = 3;
    bool hasBanner_ = true;
};

class BannerCellTest : public qvtest::AdShellTest {
protected:
    // The picture and both report addresses lie on the test server, where each kind of request can
    // be counted by its path.
    KRTBannerContent entry(const char* ratio) const {
        KRTBannerContent banner;
        banner.type = "banner_img";
        banner.ratio = ratio;
        banner.content = "寒风杯决赛门票今日开售";
        banner.img = url("/ad.png");
        banner.show_ping_urls = {url("/ping/show")};
        banner.down_ping_urls = {url("/ping/down")};
        return banner;
    }

    std::shared_ptr<QVBannerTableViewCell> cellFor(const KRTBannerContent& banner, double width = 375) {
        auto cell = QVBannerTableViewCell::create<QVBannerTableViewCell>(ui::TableViewCellStyle::Default,
                                                                         QVBannerTableViewCell::kReuseIdentifier);
        cell->setFrame({0, 0, width, 131});
        cell->setBannerItem(banner);
        // No table lays this cell out, so the frame is set first and the layout forced. Without
        // that, the picture's frame could not be read at once.
        cell->layoutIfNeeded();
        return cell;
    }
};

// At 375 wide, margins of 8 leave 359 for the picture, and 4:1 makes it 359 / 4 = 89.75 high. With
// 33 above and 8 below that is 130.75, rounded to the row height of 131.
TEST_F(BannerCellTest, TheRowAndPictureFollowTheRatio) {
    auto banner = entry("4:1");
    const auto table = ui::TableView::create({0, 0, 375, 600});
    EXPECT_EQ(QVBannerTableViewCell::heightForBanner(banner, *table), 131);
    const auto cell = cellFor(banner);
    EXPECT_DOUBLE_EQ(cell->bannerImageView->frame().size.height, 89.75);
    EXPECT_EQ(cell->bannerImageView->frame().origin, (gfx::Point{8, 33}));
    EXPECT_EQ(cell->titleLabel->text(), "寒风杯决赛门票今日开售");
    EXPECT_EQ(cell->bannerLabel->text(), "广告");
    banner.ratio = "";
    const auto narrow = ui::TableView::create({0, 0, 320, 600});
    EXPECT_EQ(QVBannerTableViewCell::heightForBanner(banner, *narrow), 87);
    banner.ratio = "5";
    // At 320 wide the picture is 304 wide, and 20:3 gives 45.6. Adding 33 and 8 makes 86.6,
    // rounded to 87.
    EXPECT_EQ(QVBannerTableViewCell::heightForBanner(banner, *narrow), 87) << "no colon: 20:3";
}

// Three cells show the same ad: mobile network with pictures off, WiFi with pictures off, mobile
// network with pictures on. The last two prove that either condition is enough by itself.
TEST_F(BannerCellTest, PicturesLoadOnlyWithShowImgOrOnWiFiAndOnlyNetworkLoadsReportTheDownload) {
    const auto placeholder = gfx::ImageLibrary::shared().imageNamed("placehold1");
    SettingValues::shared().showImg = 0;
    setOnWiFi(false);
    const auto mobile = cellFor(entry("4:1"));
    EXPECT_TRUE(mobile->bannerImageView->image().sharesPixelsWith(placeholder));
    setOnWiFi(true);
    const auto wifi = cellFor(entry("4:1"));
    // Waiting for the download report ensures that the picture has arrived before the third cell
    // asks for it, which can then take it from the cache.
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/ping/down") == 1; }));
    setOnWiFi(false);
    SettingValues::shared().showImg = 1;
    const auto cached = cellFor(entry("4:1"));
    ASSERT_TRUE(qvtest::runUntil([&] { return !cached->bannerImageView->image().sharesPixelsWith(placeholder); }));
    // Three showings for three cells: the first one reports its showing too, although it kept the
    // placeholder.
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/ping/show") == 3; }));
    // The counts below state that something did not happen, which means little until all pending
    // loads have ended.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(requestsFor("/ping/down"), 1u) << "the cached picture reports no download";
    // One request for three cells also confirms that the first cell asked for no picture.
    EXPECT_EQ(requestsFor("/ad.png"), 1u);
}

TEST_F(BannerCellTest, InAListTheRowReportsEachShowingAndItsCloseButtonOnlyRunsTheOwnersBlock) {
    SettingValues::shared().showImg = 1;
    const auto source = std::make_shared<BannerListSource>(entry("20:3"));
    const auto table = ui::TableView::create({0, 0, 375, 400});
    table->setDataSource(source);
    table->setDelegate(source);
    delegate->window->addSubview(table);
    table->reloadData();
    // Layout makes the table build its visible rows. Before that, cellForRowAtIndexPath might have
    // no cell to return.
    delegate->window->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<QVBannerTableViewCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    const auto placeholder = gfx::ImageLibrary::shared().imageNamed("placehold1");
    ASSERT_TRUE(qvtest::runUntil([&] { return !cell->bannerImageView->image().sharesPixelsWith(placeholder); }))
        << "the picture arrived";
    EXPECT_EQ(requestsFor("/ad.png"), 1u);
    EXPECT_TRUE(qvtest::renderForReview(delegate->window, "banner-list.png"));
    // The tap goes through the window, so the button must be reachable inside the table and not
    // merely have a working action.
    delegate->window->tap(cell->closeBtn);
    EXPECT_EQ(source->closed, 1);
    EXPECT_TRUE(cell->superview()) << "the row removes nothing itself";
    table->reloadData();
    // Reloading hands the banner to a cell again, which counts as a new showing. The check accepts
    // more than two, as the table may configure the row more often.
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/ping/show") >= 2; }));
    // The window outlives this test's local source, so the table is taken out before the source
    // goes.
    table->removeFromSuperview();
}

TEST_F(BannerCellTest, TheOlderRowShowsTextOrPictureEntries) {
    const auto cell = BannerCell::create<BannerCell>(ui::TableViewCellStyle::Default, "BannerCell");
    const auto text = BaseObject::create<BannerItem>(fnd::Json{{"type", "text"}, {"content", "球迷开放日"}});
    bool notSelected = false;
    // The block receives the item and a flag, and the close event below passes the flag as true.
    // It writes to a local variable, so the cell must not call it after this test.
    cell->creatCellContentViewWith(text, [&](const std::shared_ptr<BannerItem>&, bool flag) { notSelected = flag; });
    EXPECT_EQ(cell->cellTitle->text(), "  球迷开放日");
    EXPECT_FALSE(cell->cellTitle->isHidden());
    EXPECT_TRUE(cell->cellImageV->isHidden());
    cell->btnCloseEvent();
    EXPECT_TRUE(notSelected);
    // For a picture entry the content is the picture's address, where a text entry holds the words
    // to show.
    const auto picture = BaseObject::create<BannerItem>(fnd::Json{{"type", "image"}, {"content", url("/ad.png")}});
    // The same cell is filled again, so the label and the picture view must swap their visibility.
    // An empty block is accepted here.
    cell->creatCellContentViewWith(picture, nullptr);
    EXPECT_TRUE(cell->cellTitle->isHidden());
    EXPECT_FALSE(cell->cellImageV->isHidden());
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/ad.png") == 1; }));
}

}  // namespace
