// The image list viewer over a screen's navigation view against a loopback picture host: the
// jump, the save button in every outcome, the tap without titles and a drawing with titles.

#include "PictureChannel/ImageListScrollV.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/imageloader/ImageManager.h"
#include "platform/ui/render/Render.h"
#include "tests/PictureChannel/PictureTestSupport.h"
#include "ui/BaseNAViewController.h"

#include <gtest/gtest.h>

namespace {

using picturetest::PictureServerTest;

// Opens the image list viewer over a navigation view, on three items whose pictures the loopback
// server also holds, and checks its jumps, its save button and its closing tap. SetUp builds the
// items and puts the source view on the page, both of which open() hands to the viewer, so it can
// be called only afterwards. The viewer starts at index 1, which is why the saving and tapping
// tests expect the second item. The window is 375 points wide, so each page adds 375 to the scroll
// offset.
class ImageListViewerTest : public PictureServerTest {
protected:
    void SetUp() override {
        PictureServerTest::SetUp();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        source->setFrame({20, 100, 80, 60});
        // The source view needs a place on the page, as the viewer is opened from it.
        nav->topViewController()->view()->addSubview(source);
        for (int i = 0; i < 3; ++i) {
            const std::string path = "/list/" + std::to_string(i) + ".png";
            serveBytes(path, pngBytes(gfx::Color::rgb255(60 * (i + 1), 40, 40), 30, 20));
            // Titles count from 1 and files from 0: items[1] is called "第2张图片的说明" and is served at
            // /list/1.png. Each item also carries a local image of the same colour and size as its
            // file.
            items.push_back(ImageItem::create(gfx::Image::filled(gfx::Color::rgb255(60 * (i + 1), 40, 40), {30, 20}),
                                              "第" + std::to_string(i + 1) + "张图片的说明", std::to_string(i) + ".png",
                                              server.url(path), std::to_string(i) + ".png"));
        }
        fnd::RunLoop::main().runUntilIdle();
    }
    // `titles` chooses between the viewer with captions and the plain one. `tap` is handed on and
    // may be left out.
    std::shared_ptr<ImageListScrollV> open(bool titles, ImageListScrollV::TapBlock tap = nullptr) {
        auto viewer = ImageListScrollV::creatImageContentWithImageItemList(items, titles, source,
                                                                          nav->topViewController(), 1, std::move(tap));
        qvtest::advance(0.5);
        fnd::RunLoop::main().runUntilIdle();
        return viewer;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<BaseNAViewController> nav =
        BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
    std::shared_ptr<ui::View> source = ui::View::create();
    std::vector<ImageListScrollV::Element> items;
};

TEST_F(ImageListViewerTest, JumpsAreClampedAndShowTheItemsTitle) {
    const auto viewer = open(true);
    ASSERT_TRUE(viewer->scrollV);
    EXPECT_EQ(viewer->superview(), nav->view());
    EXPECT_EQ(viewer->scrollV->curIndex(), 1);
    // An index outside the list goes to the nearest end: -4 becomes 0, and 9 becomes 2, whose
    // offset is 2 * 375 = 750.
    const struct {
        std::int64_t index;
        double offset;
        const char* title;
    } cases[] = {{-4, 0, "第1张图片的说明"}, {9, 750, "第3张图片的说明"}, {1, 375, "第2张图片的说明"}};
    for (const auto& row : cases) {
        viewer->originShowIndex(row.index);
        EXPECT_EQ(viewer->scrollV->contentOffset().x, row.offset) << row.index;
        EXPECT_EQ(viewer->textContent->text(), row.title) << row.index;
    }
    // Jumping by item must find its place in the list and lead to the same title as index 2.
    viewer->originShowItem(items[2]);
    EXPECT_EQ(viewer->textContent->text(), "第3张图片的说明");
}

TEST_F(ImageListViewerTest, TheSaveButtonIsDeselectedInEveryOutcome) {
    const auto viewer = open(false);
    // The viewer doesn't make this button by itself here, so it has to be created before it can be
    // tapped.
    viewer->createSaveImageBtn();
    const auto album = fnd::AppFolders::documents() / "imgAlbum";
    // Downloaded: the item's address.
    window->tap(viewer->saveImageBtn);
    EXPECT_TRUE(viewer->saveImageBtn->isSelected());
    // This second tap falls while the first save is still under way, and is answered with a toast.
    window->tap(viewer->saveImageBtn);
    ASSERT_TRUE(ui::Toast::currentToast(*viewer));
    EXPECT_EQ(ui::Toast::currentToast(*viewer)->text(), "正在保存图片");
    ASSERT_TRUE(qvtest::runUntil([&] { return !viewer->saveImageBtn->isSelected(); }));
    EXPECT_TRUE(fnd::FileSystem::exists(album / "1.png"));
    qvtest::advance(4);
    // Refused as saved before: deselected all the same.
    window->tap(viewer->saveImageBtn);
    // No wait is needed: 1.png is already in the album, so the refusal comes at once and starts no
    // download.
    EXPECT_FALSE(viewer->saveImageBtn->isSelected());
    // In the loader's cache: saved under the time stamp.
    const auto load = ui::ImageManager::shared()->loadImage(server.url("/list/1.png"), ui::ImageLoadOption::None, nullptr,
                                                            [](const ui::ImageLoadResult&) {});
    ASSERT_TRUE(qvtest::runUntil([&] { return ui::ImageManager::shared()->diskImageExists(server.url("/list/1.png")); }));
    // With the file gone, the save isn't refused as a repeat, and the album is empty, so the count
    // below sees only the new file.
    fnd::FileSystem::removeItem(album / "1.png");
    qvtest::advance(4);
    window->tap(viewer->saveImageBtn);
    ASSERT_TRUE(qvtest::runUntil([&] { return !viewer->saveImageBtn->isSelected(); }));
    const auto names = fnd::FileSystem::listRecursive(album);
    ASSERT_EQ(names.size(), 1u);
    // Finding no character other than a digit means that the name is a bare number, without an
    // ending.
    EXPECT_EQ(names[0].string().find_first_not_of("0123456789"), std::string::npos) << names[0];
    qvtest::advance(4);
}

TEST_F(ImageListViewerTest, WithoutTitlesATapCallsBackWithTheItemAndCloses) {
    std::optional<ImageListScrollV::Element> tapped;
    const auto viewer = open(false, [&tapped](const ImageListScrollV::Element& element) { tapped = element; });
    EXPECT_FALSE(viewer->backBtn);
    EXPECT_FALSE(viewer->shareBtn);
    EXPECT_FALSE(viewer->textContent);
    // The middle of the window, on the picture.
    window->tap(gfx::Point{187, 333});
    qvtest::advance(1);
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(tapped);
    // Compares pointers, so the callback must deliver the very item that was put into the list,
    // not an equal one.
    EXPECT_EQ(std::get<std::shared_ptr<ImageItem>>(*tapped), std::get<std::shared_ptr<ImageItem>>(items[1]));
    EXPECT_FALSE(viewer->superview());
    // The test still holds the viewer, so an empty scrollV shows that closing released it and
    // didn't merely take the viewer off the screen.
    EXPECT_FALSE(viewer->scrollV);
}

TEST_F(ImageListViewerTest, AnAlbumWithTitlesIsDrawn) {
    const auto viewer = open(true);
    viewer->createSaveImageBtn();
    viewer->originShowIndex(1);
    window->layoutIfNeeded();
    const auto path = qvtest::appHome() / "image-list-viewer.png";
    ASSERT_TRUE(ui::renderToPNG(*window, path));
    picturetest::keepPicture(path);
    // Only guards against a drawing that is almost empty; the picture's content isn't compared.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
