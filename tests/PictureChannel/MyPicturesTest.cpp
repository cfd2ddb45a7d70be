// My pictures on a window's navigation stack over a seeded "imgAlbum": the grid, the empty
// state, the edit mode's ticks and deletion, the pager and the shared bytes.

#include "PictureChannel/FullPhotoViewController.h"
#include "PictureChannel/ImageManger.h"
#include "PictureChannel/PhotoAblumVCtrl.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/FilePathUrl.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/ShareService.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/PictureChannel/PictureTestSupport.h"
#include "ui/BaseNAViewController.h"

#include <gtest/gtest.h>

namespace {

// The folder is asked for at each call and not kept in a constant, so it follows whatever
// documents folder is in force when a test runs.
std::filesystem::path album() { return fnd::AppFolders::documents() / "imgAlbum"; }

// Just the red channel varies, so red is what tells the pictures apart. The name's ending picks
// the encoding; JPEG loses some precision even at quality 1.0, which is why later checks allow a
// difference of 3. A failed ASSERT leaves this helper alone, and the calling test goes on.
void savePicture(const std::string& name, int shade) {
    const auto picture = gfx::Image::filled(gfx::Color::rgb255(shade, 80, 80), gfx::Size{40, 30});
    fnd::FileSystem::createDirectory(album());
    ASSERT_TRUE(fnd::AtomicFile::write(album() / name, name.ends_with(".jpg") ? picture.jpegData(1.0) : picture.pngData()));
}

class MyPicturesTest : public ::testing::Test {
protected:
    // The stack is on a visible window and the queued work is done before a test pushes the page.
    void SetUp() override {
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }
    // Tests write their files before calling this, because the page they get back has already
    // settled with its grid built. The push isn't animated, so no transition has to be waited for.
    std::shared_ptr<PhotoAblumVCtrl> open() {
        auto page = ui::ViewController::create<PhotoAblumVCtrl>();
        nav->pushViewController(page, false);
        settle();
        return page;
    }
    // The order matters: the run loop first lets queued work start its loads, then the loads are
    // waited for, and last the clock moves on so that short animations end. A load that doesn't
    // end is recorded as a failure, but the test goes on.
    static void settle() {
        fnd::RunLoop::main().runUntilIdle();
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        qvtest::advance(0.5);
    }
    // Keeps the subviews' order, which the tests use as the order of the pictures, and leaves out
    // other subviews such as the empty state's label. The list is a snapshot: after a deletion it
    // has to be asked for again.
    static std::vector<std::shared_ptr<ui::Button>> buttons(const PhotoAblumVCtrl& page) {
        std::vector<std::shared_ptr<ui::Button>> found;
        for (const auto& subview : page._scrollV->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(subview)) found.push_back(button);
        }
        return found;
    }
    // Looks on the navigation stack's view, not on the page's, since that is where the page's
    // messages appear. With no toast showing it gives an empty text.
    std::string stackToast() const {
        const auto toast = ui::Toast::currentToast(*nav->view());
        return toast ? toast->text() : "";
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    // A plain controller lies at the bottom of the stack, so the pictures page can be popped and
    // opened again within one test.
    std::shared_ptr<BaseNAViewController> nav =
        BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
};

TEST(MyPicturesGridTest, MetricsFollowTheWidth) {
    // In each row the step is the gap plus the size, and four cells with five gaps fit the width:
    // 4 * 64 + 5 * 12 = 316 of 320, and 4 * 75 + 5 * 15 = 375 exactly. The numbers match a gap of
    // width / 25 and a size of width / 5, both rounded down: 414 gives 16 and 82.
    const struct {
        double width, gap, size, step;
    } cases[] = {{320, 12, 64, 76}, {375, 15, 75, 90}, {414, 16, 82, 98}};
    for (const auto& row : cases) {
        const auto grid = PhotoAblumVCtrl::gridMetricsForWidth(row.width);
        EXPECT_EQ(grid.gap, row.gap) << row.width;
        EXPECT_EQ(grid.size, row.size) << row.width;
        EXPECT_EQ(grid.step, row.step) << row.width;
    }
}

TEST_F(MyPicturesTest, TheGridPlacesFourToARowAndAFullRowOpensTheNext) {
    // Seven pictures leave the second row one short and eight fill it, which are the two sides of
    // the rule for the content's height.
    for (const int count : {7, 8}) {
        for (int i = 0; i < count; ++i) savePicture("p" + std::to_string(count) + "-" + std::to_string(i) + ".png", 10 * i);
        const auto page = open();
        const auto grid = buttons(*page);
        ASSERT_EQ(grid.size(), static_cast<std::size_t>(count));
        // The fourth cell starts at x = 12 + 3 * 76 = 240. The fifth goes back to x = 12 and one
        // step down, to y = 12 + 76 = 88.
        EXPECT_EQ(grid[3]->frame(), (gfx::Rect{240, 12, 64, 64}));
        EXPECT_EQ(grid[4]->frame(), (gfx::Rect{12, 88, 64, 64}));
        // Two rows need 12 + 2 * 76 = 164. With eight pictures the height is 12 + 3 * 76 = 240,
        // since a full last row already makes room for the next one.
        EXPECT_EQ(page->_scrollV->contentSize().height, count == 7 ? 164 : 240) << count;
        EXPECT_EQ(page->title(), "我的图片");
        EXPECT_EQ(page->navigationItem().rightBarButtonItem()->title(), "编辑");
        // The page goes and the album is emptied, or the second round would find 15 pictures
        // instead of 8.
        nav->popViewControllerAnimated(false);
        for (const auto& name : fnd::FileSystem::listRecursive(album())) fnd::FileSystem::removeItem(album() / name);
    }
}

TEST_F(MyPicturesTest, OnlyAHiddenFileIsAnEmptyAlbumAndAFileThatIsNoPictureShowsEmpty) {
    fnd::FileSystem::createDirectory(album());
    // The hidden file makes the folder exist and not be empty, so the empty state has to come from
    // skipping that file, not from a missing folder.
    ASSERT_TRUE(fnd::AtomicFile::write(album() / ".DS_Store", std::string_view("x")));
    auto page = open();
    EXPECT_TRUE(buttons(*page).empty());
    // The label must be the single subview: the empty state puts nothing else into the scroll
    // view.
    ASSERT_EQ(page->_scrollV->subviews().size(), 1u);
    const auto label = std::dynamic_pointer_cast<ui::Label>(page->_scrollV->subviews()[0]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "暂无下载图片");
    EXPECT_EQ(stackToast(), "暂无下载图片");
    nav->popViewControllerAnimated(false);
    // The hidden file is still there, so the one button that follows belongs to broken.jpg alone.
    ASSERT_TRUE(fnd::AtomicFile::write(album() / "broken.jpg", std::string_view("not a picture")));
    page = open();
    ASSERT_EQ(buttons(*page).size(), 1u);
    // A file that can't be decoded still gets its cell, with no picture in it, so the number of
    // cells keeps matching the number of listed files.
    EXPECT_FALSE(buttons(*page)[0]->backgroundImageForState(ui::ControlStates::Normal));
}

TEST_F(MyPicturesTest, TicksClearWhenLeavingEditModeAndOnRotationAndOnlyTickedFilesGo) {
    for (int i = 0; i < 4; ++i) savePicture("t" + std::to_string(i) + ".png", 40 * i);
    // A file in the system photo album's folder stands beside the app's own album, to show at the
    // end that a deletion stays within the latter.
    fnd::FileSystem::createDirectory(svc::PhotoAlbum::folder());
    ASSERT_TRUE(fnd::AtomicFile::write(svc::PhotoAlbum::folder() / "IMG_1.png", std::string_view("album copy")));
    const auto page = open();
    // Nothing is ticked yet, so the call has to answer with a message and leave the files alone;
    // the four further seconds give that toast time to leave.
    page->deleateEvent();
    EXPECT_EQ(stackToast(), "没有选择要删除的图片");
    qvtest::advance(4);
    // The same call switches edit mode on and off. Switching on changes the bar button's title and
    // creates _cleanBtn; the second call below drops that button again.
    page->photoSelect();
    EXPECT_EQ(page->navigationItem().rightBarButtonItem()->title(), "完成");
    ASSERT_TRUE(page->_cleanBtn);
    EXPECT_EQ(page->_cleanBtn->titleForState(ui::ControlStates::Normal), "清 除");
    // In edit mode a tap ticks a thumbnail, where outside it the same tap opens the pager.
    for (const long index : {0L, 2L}) window->tap(buttons(*page)[static_cast<std::size_t>(index)]);
    EXPECT_TRUE(buttons(*page)[2]->isSelected());
    page->photoSelect();
    for (const auto& button : buttons(*page)) EXPECT_FALSE(button->isSelected());
    EXPECT_FALSE(page->_cleanBtn);
    page->photoSelect();
    window->tap(buttons(*page)[1]);
    // The rotation callback is called directly, with the orientation the screen is leaving. It
    // clears the ticks but does not end edit mode: the next taps tick again with no photoSelect()
    // in between.
    page->didRotateFromInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    for (const auto& button : buttons(*page)) EXPECT_FALSE(button->isSelected());
    // Ticks the second and fourth pictures, so t1 and t3 must go while t0 and t2 stay.
    for (const long index : {1L, 3L}) window->tap(buttons(*page)[static_cast<std::size_t>(index)]);
    // The deletion goes through the button on the screen, which also checks that the button is
    // wired to it. The grid has to settle before its buttons are read again.
    window->tap(page->_cleanBtn);
    settle();
    EXPECT_EQ(ImageManger::sharedManager().imageAblumALlImageNames(), (std::vector<std::string>{"t0.png", "t2.png"}));
    EXPECT_EQ(buttons(*page).size(), 2u);
    EXPECT_TRUE(page->isEditing()) << "edit mode stays after a delete";
    EXPECT_TRUE(fnd::FileSystem::exists(svc::PhotoAlbum::folder() / "IMG_1.png"));
    const auto path = qvtest::appHome() / "my-pictures-edit.png";
    // Ticks one of the two remaining pictures and lays the window out, so the rendered image shows
    // edit mode with a ticked and an unticked cell.
    window->tap(buttons(*page)[0]);
    window->layoutIfNeeded();
    ASSERT_TRUE(ui::renderToPNG(*window, path));
    picturetest::keepPicture(path);
}

TEST_F(MyPicturesTest, AThumbnailOpensThePagerWhoseShareSendsThePicturesBytes) {
    // The two encodings cover both kinds of saved file. In the grid a.png comes first and b.jpg
    // second, so the tap on button 1 has to open the pager at index 1.
    savePicture("a.png", 200);
    savePicture("b.jpg", 100);
    const auto page = open();
    window->tap(buttons(*page)[1]);
    settle();
    // The stack presents for the page.
    const auto pager = std::dynamic_pointer_cast<FullPhotoViewController>(nav->presentedViewController());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->imageIndex, 1u);
    ASSERT_TRUE(pager->imgUrls);
    ASSERT_EQ(pager->imgUrls->size(), 2u);
    // The address is the bare scheme in front of the file's path. std::get also requires the entry
    // to be a text and not a ready picture.
    EXPECT_EQ(std::get<std::string>((*pager->imgUrls)[0]), "file://" + (album() / "a.png").string());
    EXPECT_EQ(pager->imageViews.size(), 2u);
    ASSERT_TRUE(pager->shareBtn);
    // The page hands the pager a share callback but none for saving, as these pictures are already
    // in the album.
    EXPECT_FALSE(pager->saveBtn);
    auto& share = kit::ShareService::shared();
    for (const long index : {0L, 1L}) {
        // The index is set without scrolling, to show that the share takes the picture at
        // imageIndex at the moment of the touch. Setting 0 must send a.png although the pager was
        // opened on b.jpg.
        pager->imageIndex = static_cast<std::uint64_t>(index);
        pager->shareTouch();
        // The share is not sent until a platform is picked, so the recorded call can be read from
        // here on and not sooner.
        ASSERT_TRUE(share.selectPlatformForTesting(kit::kSharePlatformWeibo));
        const auto& object = std::get<kit::ShareImageObject>(share.shareCalls().back().message.object);
        // The share must carry encoded bytes; std::get throws if it carries a decoded image
        // instead. The bytes are then decoded to prove that they belong to the chosen picture.
        const auto& bytes = std::get<fnd::Bytes>(object.shareImage);
        const auto shared = gfx::Image::decode(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
        ASSERT_TRUE(shared) << index;
        EXPECT_NEAR(shared.colorAt(0, 0).red255(), index == 0 ? 200 : 100, 3) << index;
        qvtest::advance(4);
    }
    // The tap starts the closing; time has to pass for its animation and the run loop has to
    // finish the dismissal before the stack presents nothing.
    window->tap(gfx::Point{160, 240});
    qvtest::advance(1);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(nav->presentedViewController()) << "a tap closes the pager";
}

// The grid keeps a copy of each picture no larger than a cell (at the screen's scale, for the
// longer screen side): a large saved picture is never held at its full size.
TEST_F(MyPicturesTest, TheGridHoldsCopiesNoLargerThanACell) {
    // At 1200 by 900 the picture is far larger than a cell, and its 4 to 3 shape and strong green
    // can be recognised in a scaled copy.
    const auto large = gfx::Image::filled(gfx::Color::rgb255(30, 160, 90), gfx::Size{1200, 900});
    fnd::FileSystem::createDirectory(album());
    ASSERT_TRUE(fnd::AtomicFile::write(album() / "large.jpg", large.jpegData(0.9)));
    savePicture("small.png", 120);
    const auto page = open();
    const auto grid = buttons(*page);
    ASSERT_EQ(grid.size(), 2u);
    const auto& screen = ui::Screen::mainScreen();
    // The limit comes from the longer screen side, so one copy serves both orientations. Cell
    // sizes are in points and the scale turns them into pixels: a longer side of 375 would give 75
    // points, or 150 pixels at scale 2.
    const double longSide = std::max(screen.bounds().size.width, screen.bounds().size.height);
    const double cellPixels = PhotoAblumVCtrl::gridMetricsForWidth(longSide).size * screen.scale();
    const auto copy = grid[0]->backgroundImageForState(ui::ControlStates::Normal);
    ASSERT_TRUE(copy);
    // The picture is wider than tall, so a width within the limit means that the height is within
    // it too.
    EXPECT_LE(copy.pixelWidth(), cellPixels);
    // Whole pixels can't keep the ratio exactly: 150 by 112 gives 1.339 instead of 1.333, well
    // inside the allowed 0.05.
    EXPECT_NEAR(copy.size().width / copy.size().height, 1200.0 / 900.0, 0.05) << "the shape is kept";
    EXPECT_NEAR(copy.colorAt(copy.pixelWidth() / 2, copy.pixelHeight() / 2).green255(), 160, 4);
    const auto small = grid[1]->backgroundImageForState(ui::ControlStates::Normal);
    ASSERT_TRUE(small);
    EXPECT_EQ(small.size(), (gfx::Size{40, 30})) << "a picture smaller than a cell keeps its size";
}

// The pager shows each saved picture from its file; a local address outside the album shows the
// placeholder, as the web picture loader reads no local file.
TEST_F(MyPicturesTest, ThePagerShowsSavedPicturesAndNoOtherLocalFile) {
    savePicture("a.png", 200);
    savePicture("b.jpg", 100);
    savePicture("c.png", 50);
    // A real, decodable picture outside the album, so the placeholder can't be explained by a
    // missing or broken file. Its red of 30 differs from the three saved ones.
    const auto outside = qvtest::appHome() / "outside.png";
    ASSERT_TRUE(fnd::AtomicFile::write(outside, gfx::Image::filled(gfx::Color::rgb255(30, 80, 80), gfx::Size{40, 30}).pngData()));
    const auto page = open();
    // Opening on the middle of three pages puts both others next to the current one, so all three
    // read their full pictures.
    window->tap(buttons(*page)[1]);
    // The flight, then the pages' reads.
    settle();
    settle();
    const auto pager = std::dynamic_pointer_cast<FullPhotoViewController>(nav->presentedViewController());
    ASSERT_TRUE(pager);
    const int shades[] = {200, 100, 50};
    for (std::size_t j = 0; j < 3; ++j) {
        const auto shown = pager->photos[j]->image();
        // The size is required first, because the colour is then read at the middle of a 40 by 30
        // picture.
        ASSERT_EQ(shown.size(), (gfx::Size{40, 30})) << j;
        EXPECT_NEAR(shown.colorAt(20, 15).red255(), shades[j], 3) << j;
    }
    // The first pager is closed before another viewer is put over the same page.
    pager->dismissViewControllerAnimated(false);
    settle();

    const auto placeholder = gfx::ImageLibrary::shared().imageNamed("placehold1");
    // The first address is plainly outside the album. The second begins with the album's path but
    // leaves it through "..", so comparing the beginnings of the paths alone would let it in. The
    // third is inside but has no file.
    const std::string addresses[] = {fnd::filePathUrl(outside), "file://" + (album() / ".." / "outside.png").string(),
                                     fnd::filePathUrl(album() / "missing.png")};
    std::vector<std::shared_ptr<ui::View>> thumbnails;
    std::vector<FullPhotoViewController::ImgUrl> urls;
    for (const auto& address : addresses) {
        // Each address needs a thumbnail of its own position; the same grid button can stand for
        // all three, since just the pages' pictures are looked at.
        thumbnails.push_back(buttons(*page)[0]);
        urls.emplace_back(address);
    }
    const auto other = FullPhotoViewController::create(thumbnails, urls, 1, nullptr, nullptr);
    other->showOnViewController(page);
    settle();
    settle();
    for (std::size_t j = 0; j < 3; ++j) {
        // The placeholder is recognised by its pixel width, without comparing its contents.
        EXPECT_EQ(other->photos[j]->image().pixelWidth(), placeholder.pixelWidth()) << addresses[j];
    }
    other->dismissViewControllerAnimated(false);
    settle();
}

}  // namespace
