// The album viewer on a window's navigation stack against a loopback picture host: the three
// recycled pages, zooming, captions, the counter, failures, the save-or-share sheet and the
// comment page.

#include "PictureChannel/PictureChannelCell.h"
#include "PictureChannel/PictureChannelDetailViewController.h"
#include "PictureChannel/PictureChannelModule.h"
#include "PictureChannel/PictureShareContent.h"
#include "comments/KRTCommentViewController.h"
#include "core/AppConfig.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/kits/ShareService.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/PictureChannel/PictureTestSupport.h"
#include "ui/BaseNAViewController.h"
#include "ui/ProgressView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using picturetest::PictureServerTest;

// Drives the album page through a window and navigation controller while PictureServerTest's
// loopback server answers with the album's list and its pictures. A test serves its answers first,
// then pushes the page, since the page asks for its list once shown, and moves on by setting the
// browser's offset or by touching the window. Results are read back from the cells, the navigation
// stack, the toasts and the sheets. A cell's tag is 1000 plus its picture's index, which tells
// what a recycled cell holds at the moment. Picture i is filled with kColours[i % 3].
const gfx::Color kColours[] = {gfx::Color::rgb255(200, 40, 40), gfx::Color::rgb255(40, 160, 60),
                               gfx::Color::rgb255(40, 60, 200)};

// Each test gets its own window and navigation stack, but AppConfig, ThemeManager and ActionSheet
// are shared by the whole process, so what a test changes there has to be set back for the next
// one.
class AlbumViewerTest : public PictureServerTest {
protected:
    void SetUp() override {
        PictureServerTest::SetUp();
        // The comment button depends on this flag of the shared configuration. Setting it before
        // each test also undoes the test that turns it off.
        AppConfig::sharedManager().haveBarVideo = true;
        nav = BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }
    void TearDown() override {
        // Sheets are found through the static topSheet(), so one left open here could be taken for
        // the next test's sheet.
        ui::ActionSheet::resetForTesting();
        PictureServerTest::TearDown();
    }

    // An album of `count` pictures "pic/p<i>.png" with the captions "说明<i>", each picture served.
    void serveAlbum(long id, int count) {
        // The answer is a bare array with one object per picture. An object in its place counts as
        // a failed request, as the test with album 12 shows.
        fnd::Json pictures = fnd::Json::array();
        for (int i = 0; i < count; ++i) {
            const std::string file = "pic/p" + std::to_string(i) + ".png";
            pictures.push_back({{"filename", file},
                                {"info", "说明" + std::to_string(i)},
                                {"title", "图集标题"},
                                {"category", "篮球"}});
            // The colours repeat after three pictures: p3 looks like p0, so tests that page
            // further tell pictures apart by file name.
            serveBytes("/" + file, pngBytes(kColours[i % 3], 48, 32));
        }
        // The album's id is the whole path, so album 7 is answered at "/7".
        serveJson("/" + std::to_string(id), pictures);
    }
    // Pushes the viewer of the album and waits for its answer and pictures.
    std::shared_ptr<PictureChannelDetailViewController> open(long id, const std::string& filename = "album_x_1") {
        // The album must be served before this call. The checks below are EXPECT and not ASSERT,
        // because ASSERT can't be used in a function that returns a value.
        auto page = ui::ViewController::create<PictureChannelDetailViewController>();
        page->channelDetailID = id;
        page->filename = filename;
        nav->pushViewController(page, false);
        fnd::RunLoop::main().runUntilIdle();
        // The list comes first and the pictures second: picture loads start only once the list has
        // named the files.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        EXPECT_TRUE(qvtest::waitForPictureLoads());
        qvtest::advance(1);
        return page;
    }
    // Jumps without a drag or an animation. With a browser 320 points wide, index 2 gives the
    // offset 640.
    static void pageTo(PictureChannelDetailViewController& page, long index) {
        page._channelBrowser->setContentOffset({index * page._channelBrowser->bounds().size.width, 0});
    }
    // The cast passes over subviews that aren't picture cells. The tags are sorted because a
    // recycled cell can keep its place among the subviews while its picture changes.
    static std::vector<long> tags(PictureChannelDetailViewController& page) {
        std::vector<long> found;
        for (const auto& subview : page._channelBrowser->subviews()) {
            if (const auto cell = std::dynamic_pointer_cast<PictureChannelCell>(subview)) found.push_back(cell->tag());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    // The album's failure toast is looked up on the navigation controller's view, not on the page;
    // no toast gives an empty string.
    std::string stackToast() const {
        const auto toast = ui::Toast::currentToast(*nav->view());
        return toast ? toast->text() : "";
    }
    gfx::Point centre() const { return {160, 240}; }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<BaseNAViewController> nav;
};

TEST_F(AlbumViewerTest, ThreeCellsAreRecycledAsTheUserPages) {
    // `pages` lists the moves made after opening, so `titles` and `tags` each hold one entry more
    // than it, the first being the state on opening.
    const struct {
        int count;
        std::vector<long> pages;
        std::vector<std::string> titles;
        std::vector<std::vector<long>> tags;
    } cases[] = {
        {1, {}, {"1/1"}, {{1000}}},
        {2, {1, 0}, {"1/2", "2/2", "1/2"}, {{1000, 1001}, {1000, 1001}, {1000, 1001}}},
        {3, {1, 2}, {"1/3", "2/3", "3/3"}, {{1000, 1001, 1002}, {1000, 1001, 1002}, {1000, 1001, 1002}}},
        {10,
         {1, 2, 3, 2, 1},
         {"1/10", "2/10", "3/10", "4/10", "3/10", "2/10"},
         {{1000, 1001, 1002}, {1000, 1001, 1002}, {1001, 1002, 1003}, {1002, 1003, 1004}, {1001, 1002, 1003},
          {1000, 1001, 1002}}},
    };
    for (const auto& row : cases) {
        // The cases use the ids 101, 102, 103 and 110, so each album has a path of its own.
        const long id = 100 + row.count;
        serveAlbum(id, row.count);
        const auto page = open(id);
        for (std::size_t step = 0; step < row.titles.size(); ++step) {
            // Step 0 checks the page as opened. With ten pictures, step 3 takes pages[2], which is
            // 3, and expects the title "4/10" and the tags 1002 to 1004: the picture shown and its
            // two neighbours.
            if (step > 0) pageTo(*page, row.pages[step - 1]);
            EXPECT_EQ(page->title(), row.titles[step]) << row.count << " step " << step;
            EXPECT_EQ(tags(*page), row.tags[step]) << row.count << " step " << step;
            for (const long tag : tags(*page)) {
                // A tag must agree with the cell's content and place: 1003 stands for index 3, the
                // file p3.png and the x position 960.
                const auto cell = page->cellForIndex(static_cast<std::uint64_t>(tag - 1000));
                EXPECT_EQ(cell->module()->pic_filename, "pic/p" + std::to_string(tag - 1000) + ".png");
                EXPECT_EQ(cell->frame().origin.x, (tag - 1000) * 320.0);
            }
        }
        nav->popViewControllerAnimated(false);
        // Paging may have started further loads; they end here, before the next album is served
        // and opened.
        ASSERT_TRUE(qvtest::waitForPictureLoads());
    }
}

TEST_F(AlbumViewerTest, TheCellOfPictureOneMovesToPictureFourAndBack) {
    serveAlbum(7, 10);
    const auto page = open(7);
    // The pointer stays on this one cell object, so the checks below follow the object itself
    // while its tag and picture change.
    const auto first = page->cellForIndex(0);
    pageTo(*page, 1);
    // Page 1 still needs the pictures 0 to 2, so no cell moves. Page 2 needs 1 to 3: the cell of
    // picture 0 is free and takes picture 3.
    pageTo(*page, 2);
    EXPECT_EQ(first->tag(), 1003);
    EXPECT_EQ(first->module()->pic_filename, "pic/p3.png");
    // Back on page 1 picture 0 is needed again and picture 3 isn't, so the same cell returns with
    // its first tag and file.
    pageTo(*page, 1);
    EXPECT_EQ(first->tag(), 1000);
    EXPECT_EQ(first->module()->pic_filename, "pic/p0.png");
    ASSERT_TRUE(qvtest::waitForPictureLoads());
}

TEST_F(AlbumViewerTest, DoubleTapsZoomAndANeighbourZoomedWhenLeftComesBackUnzoomed) {
    serveAlbum(8, 4);
    const auto page = open(8);
    const auto cell = page->cellForIndex(0);
    // Two taps with no time between them make one double tap. It zooms to 2, and the next pair
    // returns to 1.
    window->tap(centre());
    window->tap(centre());
    qvtest::advance(1);
    EXPECT_DOUBLE_EQ(cell->scrollView->zoomScale(), 2);
    window->tap(centre());
    window->tap(centre());
    // Time passes after each pair, so the zoom has settled and the following tap begins a new
    // pair.
    qvtest::advance(1);
    EXPECT_DOUBLE_EQ(cell->scrollView->zoomScale(), 1);
    window->tap(centre());
    window->tap(centre());
    qvtest::advance(1);
    ASSERT_DOUBLE_EQ(cell->scrollView->zoomScale(), 2);
    pageTo(*page, 1);
    qvtest::advance(1);
    // The cell still holds picture 0 as the left neighbour, so the scale of 1 below comes from
    // leaving the page and not from the cell taking another picture.
    EXPECT_EQ(cell->tag(), 1000);
    EXPECT_DOUBLE_EQ(cell->scrollView->zoomScale(), 1) << "the left neighbour is shown unzoomed";
    EXPECT_TRUE(nav->view()->window()) << "no single tap was taken from the double taps";
    // A single tap would have hidden the bar, as the next test shows, so a visible bar means that
    // the pairs were not also read as single taps.
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(AlbumViewerTest, ASingleTapTogglesTheThreeCaptionsAndTheBar) {
    serveAlbum(9, 5);
    const auto page = open(9);
    // Picture 1 has a neighbour on both sides, so three cells exist and the loops below can ask
    // for the indexes 0, 1 and 2.
    pageTo(*page, 1);
    window->tap(centre());
    // After this wait the tap can no longer be the first half of a double tap. It also keeps the
    // second tap below from pairing with the first.
    qvtest::advance(1);
    for (const long index : {0, 1, 2}) EXPECT_TRUE(page->cellForIndex(index)->_titleScroll->isHidden()) << index;
    EXPECT_TRUE(nav->isNavigationBarHidden());
    // Only the caption's scroll view is hidden; the label keeps its text, ready for the next tap.
    EXPECT_EQ(page->cellForIndex(1)->_titleLabel->text(), "说明1");
    window->tap(centre());
    qvtest::advance(1);
    for (const long index : {0, 1, 2}) EXPECT_FALSE(page->cellForIndex(index)->_titleScroll->isHidden()) << index;
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(AlbumViewerTest, ASlowPictureShowsItsProgressAndAFailedOneSaysSo) {
    serveAlbum(11, 2);
    // This must follow serveAlbum, which has already set a good answer for the same path.
    serveStalledPicture("/pic/p0.png", 1.5);
    // open() isn't used here: it waits for the picture loads to end, and the progress would be
    // gone by then.
    auto page = ui::ViewController::create<PictureChannelDetailViewController>();
    page->channelDetailID = 11;
    nav->pushViewController(page, false);
    // There is no cell until the list has been answered, so the pointer is tested before its
    // progress view is read.
    ASSERT_TRUE(qvtest::runUntil([&] { return page->cellForIndex(0) && !page->cellForIndex(0)->_progressView->isHidden(); }));
    const auto cell = page->cellForIndex(0);
    EXPECT_DOUBLE_EQ(cell->_progressView->progress(), 0.25);
    ASSERT_TRUE(qvtest::runUntil([&] { return cell->_progressView->isHidden(); }));
    // The failure toast belongs to the cell of the failed picture, unlike the toast for a failed
    // list.
    const auto toast = ui::Toast::currentToast(*cell);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), "图片加载失败");
    EXPECT_FALSE(cell->_imageView->image());
    // The next picture loads beside the stalled one and may well arrive after its failure.
    EXPECT_TRUE(qvtest::runUntil([&] { return static_cast<bool>(page->cellForIndex(1)->_imageView->image()); }));
}

TEST_F(AlbumViewerTest, AnAlbumThatIsNoListSaysTheRequestFailed) {
    serveJson("/12", {{"status", 0}});
    server.route("GET", "/13", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::json("{}", 404); });
    for (const long id : {12L, 13L, 14L}) {
        // The three ids stand for an object in place of a list, a 404 and no server at all.
        // Stopping the server has to come last, since 12 and 13 still need its answers.
        if (id == 14) server.stop();
        const auto page = open(id);
        EXPECT_EQ(stackToast(), "请求失败") << id;
        EXPECT_EQ(page->title(), "") << id;
        EXPECT_TRUE(tags(*page).empty()) << id;
        // Nothing to save, share or comment on.
        window->longPress(centre());
        EXPECT_FALSE(ui::ActionSheet::topSheet()) << id;
        // The handler is called directly, and with no picture loaded it must leave this page on
        // top.
        page->rightCommentBtnClick();
        EXPECT_EQ(nav->topViewController(), page) << id;
        nav->popViewControllerAnimated(false);
        // Lets the toast run out, so that the next id is checked against its own toast.
        qvtest::advance(4);
    }
}

TEST_F(AlbumViewerTest, TheLongPressSheetSavesOrSharesThePictureShown) {
    serveAlbum(15, 3);
    const auto page = open(15);
    // Moving off the first picture makes the file name p1.png prove that the sheet acts on the
    // picture shown.
    pageTo(*page, 1);
    window->longPress(centre());
    auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "请选择");
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex()), "保存图片");
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex() + 1), "分享图片");
    ASSERT_TRUE(sheet->tapButtonWithTitle("保存图片"));
    const auto saved = fnd::AppFolders::documents() / "imgAlbum" / "p1.png";
    // The file is written some time after the button is tapped, so the test waits for it to
    // appear.
    ASSERT_TRUE(qvtest::runUntil([&] { return fnd::FileSystem::exists(saved); }));
    const auto served = pngBytes(kColours[1], 48, 32);
    // The saved bytes equal the served ones: the picture is stored as received, not encoded again.
    EXPECT_EQ(*fnd::FileSystem::readFile(saved), fnd::Bytes(served.begin(), served.end()));
    qvtest::advance(2);
    window->longPress(centre());
    sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->tapButtonWithTitle("分享图片"));
    auto& share = kit::ShareService::shared();
    ASSERT_TRUE(share.isPlatformMenuShown());
    ASSERT_TRUE(share.selectPlatformForTesting(kit::kSharePlatformWeibo));
    // Choosing the platform produces the share call read here. The picture is passed on as an
    // address string, not as image data.
    const auto& picture = std::get<kit::ShareImageObject>(share.shareCalls().back().message.object);
    EXPECT_EQ(std::get<std::string>(picture.shareImage), "http://img.qvcdn.quorvex.test/pic/p1.png");
    qvtest::advance(4);
}

TEST(PictureShareContentTest, MentionsBothAccountsThenTheStoreLink) {
    const std::string text = pictureShareContent();
    // rfind with the start position 0 can match only at the beginning, so a result of 0 means that
    // the text starts with this line.
    EXPECT_EQ(text.rfind("@Quorvex篮球 @Quorvex体育 来自Quorvex的图片分享.\n", 0), 0u) << text;
    // Being longer than the line proves that something follows it; what follows isn't compared.
    EXPECT_GT(text.size(), std::string("@Quorvex篮球 @Quorvex体育 来自Quorvex的图片分享.\n").size());
}

TEST_F(AlbumViewerTest, TheCommentButtonOpensTheAlbumsCommentPageOnlyWithVideoFeatures) {
    serveAlbum(16, 2);
    const auto page = open(16, "album_20170305_1234");
    const auto item = page->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item);
    // With picture 1 shown, the share address and the thumbnail below must both name p1.png, while
    // the file name stays that of the album.
    pageTo(*page, 1);
    const auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(ui::ControlStates::Normal), "评论");
    page->rightCommentBtnClick();
    qvtest::advance(1);
    const auto comments = std::dynamic_pointer_cast<KRTCommentViewController>(nav->topViewController());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->commentTool, page->commentTool);
    EXPECT_EQ(comments->filename, "album_20170305_1234");
    // This title and the label "篮球" below come from the "title" and "category" fields that
    // serveAlbum puts into the list.
    EXPECT_EQ(comments->stitle, "图集标题");
    EXPECT_EQ(comments->segmentOption, 8);
    EXPECT_EQ(comments->shareCurrentURL, "http://img.qvcdn.quorvex.test/pic/p1.png");
    EXPECT_EQ(comments->thumbnail, "http://img.qvcdn.quorvex.test/pic/p1.png");
    EXPECT_EQ(comments->neiyeLabels, "篮球");
    EXPECT_TRUE(comments->hidesBottomBarWhenPushed());
    // Removes the comment page and the album page together; the wait below lets their remaining
    // requests end before the flag changes.
    nav->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());

    AppConfig::sharedManager().haveBarVideo = false;
    const auto without = open(16);
    EXPECT_FALSE(without->navigationItem().rightBarButtonItem());
}

TEST_F(AlbumViewerTest, AnAlbumPageIsDrawnWithItsCaptionByDayAndNight) {
    serveAlbum(17, 3);
    for (const char* theme : {ui::kThemeNormal, ui::kThemeNight}) {
        // The theme is set before the page is created, so that the page is built under it.
        ui::ThemeManager::sharedManager().setCurrentTheme(theme);
        const auto page = open(17);
        window->layoutIfNeeded();
        // The theme is part of the file name, so the night drawing doesn't replace the one by day.
        const auto path = qvtest::appHome() / (std::string("album-page-") + theme + ".png");
        ASSERT_TRUE(ui::renderToPNG(*window, path));
        picturetest::keepPicture(path);
        const auto drawn = gfx::Image::fromFile(path);
        ASSERT_FALSE(drawn.isNull());
        // The middle of the window lies inside picture 0, which is one flat colour, so scaling
        // leaves the pixel's value as it is and the theme mustn't tint it.
        EXPECT_EQ(drawn.colorAt(drawn.pixelWidth() / 2, drawn.pixelHeight() / 2), kColours[0]) << theme;
        nav->popViewControllerAnimated(false);
    }
    // The theme manager outlives this test, so the normal theme is put back for those that follow.
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);
}

}  // namespace
