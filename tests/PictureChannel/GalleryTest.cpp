// The gallery against a loopback picture host: the fixed gallery file through the promise
// client, its answers (the sample site's file, "status" false, no "data", a failure) in the
// pager, and the timeline's test rows. Both pages are drawn to PNG.

#include "PictureChannel/QVAPIHelperGallery.h"
#include "PictureChannel/QVGalleryTimelineViewCell.h"
#include "PictureChannel/QVGalleryTimelineViewController.h"
#include "PictureChannel/QVGalleryViewCell.h"
#include "PictureChannel/QVGalleryViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/imageloader/WebImage.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "tests/PictureChannel/PictureTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "ui/BaseNAViewController.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using picturetest::PictureServerTest;

// Checks the gallery request, the pager it fills and the timeline page against the loopback
// server. The gallery's answer is served at kGalleryPath before a page is opened, because
// openGallery pushes the page and waits for the answer, then for a layout and the pictures. The
// fixture serves the sample pictures in advance, so both pages can show real images and be drawn
// to PNG. The gallery test reuses one navigation stack for all its rows and resets it after each.
constexpr const char* kGalleryPath = "/json/gallery/2016-10-18/86404.htm";

// The sample site is stored as one folder per host with the address's path below it, so this file
// is the one the fixed gallery path names.
fnd::Json sampleGallery() {
    return fnd::Json::parse(qvtest::readTextFile(picturetest::sampleSiteContent() / "mpic.qvcdn.quorvex.test" / "json" / "gallery" /
                                                 "2016-10-18" / "86404.htm"));
}

class GalleryTest : public PictureServerTest {
protected:
    void SetUp() override {
        PictureServerTest::SetUp();
        // These files must be served before a gallery opens, since its cells load them. The
        // content type follows the file's ending.
        for (const std::string picture : {"court-1.jpg", "court-2.png", "court-3.jpg", "court-4.jpg"}) {
            serveBytes("/pic/" + picture,
                       qvtest::readTextFile(picturetest::sampleSiteContent() / "img.qvcdn.quorvex.test" / "pic" / picture),
                       picture.ends_with(".png") ? "image/png" : "image/jpeg");
        }
        nav = BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }

    // The gallery's answer must be served first. A failed request also ends the wait, so the page
    // returned may have no pager; callers test hasCollectionView() before using it.
    std::shared_ptr<QVGalleryViewController> openGallery() {
        auto page = ui::ViewController::create<QVGalleryViewController>();
        nav->pushViewController(page, false);
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        window->layoutIfNeeded();  // the pager's cells start their pictures
        EXPECT_TRUE(qvtest::waitForPictureLoads());
        qvtest::advance(0.5);
        return page;
    }
    // The gallery's toasts are looked up on the window, and no toast gives an empty string.
    std::string windowToast() const {
        const auto toast = ui::Toast::currentToast(*window);
        return toast ? toast->text() : "";
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(GalleryTest, TheRequestGetsTheFixedFileOfTheMobilePictureHost) {
    serveJson(kGalleryPath, sampleGallery());
    // Stays empty until the success handler runs. The error handler does nothing, so a failure
    // shows up as the wait below running out.
    std::optional<fnd::Json> answer;
    // The date and the id given here differ from those in kGalleryPath, yet the request must
    // arrive at that path: neither argument changes the address.
    QVAPIHelperGallery::fetchGalleryWithDate(QVAPIHelper::sharedInstance(), "2026-12-12", "5001")
        .then([&](const fnd::Json& json) { answer = json; }, [](const fnd::Error&) {});
    ASSERT_TRUE(qvtest::runUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, sampleGallery());
    const auto request = server.lastRequest(kGalleryPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    // The loopback server takes the request, but the Host header still names the mobile picture
    // host.
    EXPECT_EQ(request->header("Host"), "mpic.qvcdn.quorvex.test");
    EXPECT_TRUE(request->body.empty());
}

// Each row: the answer, the toast, the pages' captions.
TEST_F(GalleryTest, TheAnswerFillsThePagerWhateverItsStatus) {
    const fnd::Json onePicture = {{"url", "http://img.qvcdn.quorvex.test/pic/court-2.png"}, {"title", "上篮"}};
    struct Row {
        const char* name;
        fnd::Json answer;
        const char* toast;
        std::vector<std::string> captions;
        // Tells whether the page is to hold a parsed gallery, which is a separate matter from
        // having a pager: the last row has a pager and no gallery.
        bool gallery;
    };
    const std::vector<Row> rows = {
        {"the sample site's file", sampleGallery(), "",
         {"开场跳球，双方首发悉数登场。", "北城队后卫突破上篮。", "南港队暂停布置战术。", "终场哨响，北城队夺冠。"}, true},
        {"status false: its message, and used", {{"status", false}, {"mesg", "图集整理中"}, {"data", {{"list", {onePicture}}}}},
         "图集整理中", {"上篮"}, true},
        {"no data: an empty pager", {{"status", true}, {"mesg", ""}}, "", {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows use the same path, so each answer replaces the one before and has to be set
        // before its page opens.
        serveJson(kGalleryPath, row.answer);
        const auto page = openGallery();
        EXPECT_TRUE(nav->isNavigationBarHidden());
        EXPECT_EQ(windowToast(), row.toast);
        // A false status still fills the gallery; only the row without "data" leaves it empty.
        EXPECT_EQ(page->gallery.has_value(), row.gallery);
        ASSERT_TRUE(page->hasCollectionView());
        const auto& pager = page->collectionView();
        EXPECT_EQ(pager->frame(), page->view()->bounds());
        // This one is an ASSERT because the loop below indexes the page's array by the row's
        // captions and would run past the end of a shorter one.
        ASSERT_EQ(pager->numberOfItemsInSection(0), static_cast<long>(row.captions.size()));
        for (std::size_t index = 0; index < row.captions.size(); ++index) {
            EXPECT_EQ(page->galleryMutableArray[index].title, row.captions[index]);
        }
        // The row without data has no first cell to look at.
        if (!row.captions.empty()) {
            const auto cell = std::dynamic_pointer_cast<QVGalleryViewCell>(
                pager->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->frame(), pager->bounds());  // every page as large as the pager
            EXPECT_EQ(cell->contentLabel->text(), row.captions.front());
            EXPECT_EQ(ui::imageUrlOf(*cell->contentImageView), page->galleryMutableArray.front().galleryURL);
            // The cell has its address at once, but the picture may arrive later, so it is waited
            // for.
            EXPECT_TRUE(qvtest::runUntil([&] { return !cell->contentImageView->image().isNull(); }));
        }
        // Only the sample site's row has four captions, so the drawing is made once, from the
        // fullest pager.
        if (row.captions.size() == 4) {
            const auto path = qvtest::appHome() / "gallery.png";
            ASSERT_TRUE(ui::renderToPNG(*window, path));
            picturetest::keepPicture(path);
        }
        nav->popToRootViewControllerAnimated(false);
        // The page hid the bar. Showing it again makes the check in the next row prove that the
        // new page hides it too.
        nav->setNavigationBarHidden(false);
        // Lets a toast run out, since the last row expects none and would otherwise see the
        // message of the row before.
        qvtest::advance(4);
    }
}

TEST_F(GalleryTest, AFailedRequestShowsTheErrorToastAndNoPager) {
    serveJson(kGalleryPath, {{"error", "not found"}}, 404);
    const auto page = openGallery();
    EXPECT_FALSE(windowToast().empty());
    // Here no pager is made at all, unlike an answer without data, which gives an empty one. The
    // toast's wording is left open.
    EXPECT_FALSE(page->hasCollectionView());
}

TEST_F(GalleryTest, TheTimelineShowsTenTestRowsOnceItsTableIsAskedFor) {
    auto page = ui::ViewController::create<QVGalleryTimelineViewController>();
    nav->pushViewController(page, false);
    fnd::RunLoop::main().runUntilIdle();
    // Loading the page's view alone must not create the table. Either there are no subviews yet,
    // or the last one is something else.
    EXPECT_TRUE(page->view()->subviews().empty() ||
                !std::dynamic_pointer_cast<ui::TableView>(page->view()->subviews().back()));
    // This call creates the table and adds it to the page; the layout that follows gives it its
    // rows.
    const auto& table = page->tableView();
    window->layoutIfNeeded();
    EXPECT_EQ(table->frame(), page->view()->bounds());
    EXPECT_EQ(table->numberOfRowsInSection(0), QVGalleryTimelineViewController::kRowCount);
    // Row 9 is the last of the ten, so asking for its height also reaches the end of the list.
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(9, 0)).size.height, 130);
    EXPECT_TRUE(qvtest::waitForPictureLoads());
    window->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<QVGalleryTimelineViewCell>(
        table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel->text(), "测试标题");
    EXPECT_EQ(cell->timelineLabel->text(), "第四节");
    EXPECT_EQ(ui::imageUrlOf(*cell->showImageView), QVGalleryTimelineViewController::testImageURL());
    EXPECT_TRUE(qvtest::runUntil([&] { return !cell->showImageView->image().isNull(); }));
    // The ring hangs 20 points down the line, 8 in; the picture ends 8 above the row's bottom
    // and 32 before its right.
    EXPECT_EQ(cell->roundView->frame(), (gfx::Rect{8, 20, 15, 15}));
    EXPECT_EQ(cell->topLink->frame(), (gfx::Rect{15.25, 0, 0.5, 20}));
    // The lower piece starts at 35, which is the ring's top of 20 plus its height of 15, and its
    // 95 points reach the row's bottom at 130, where the next row's line goes on.
    EXPECT_EQ(cell->timelink->frame(), (gfx::Rect{15.25, 35, 0.5, 95}));
    // In numbers, 130 less 8 is 122 for the bottom, and 320 less 32 is 288 for the right edge.
    EXPECT_DOUBLE_EQ(cell->showImageView->frame().maxY(), 122);
    EXPECT_DOUBLE_EQ(cell->showImageView->frame().maxX(), 288);
    // The picture and the title share their left edge.
    EXPECT_DOUBLE_EQ(cell->showImageView->frame().origin.x, cell->titleLabel->frame().origin.x);
    // The drawing below shows every visible row, so each of their pictures has to be in, not just
    // that of row 0.
    EXPECT_TRUE(qvtest::runUntil([&] {
        const auto cells = table->visibleCells();
        return std::all_of(cells.begin(), cells.end(), [](const auto& shown) {
            return !std::static_pointer_cast<QVGalleryTimelineViewCell>(shown)->showImageView->image().isNull();
        });
    }));
    const auto path = qvtest::appHome() / "gallery-timeline.png";
    ASSERT_TRUE(ui::renderToPNG(*window, path));
    picturetest::keepPicture(path);
}

}  // namespace
