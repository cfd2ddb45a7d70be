/*
 * Presents the album picker over a root controller and follows it from the files in the album
 * folder to what its delegate receives. The fixture fills the folder before a picker is created,
 * and the tests then choose pictures by tapping cells or by toggling an index. Done and Cancel end
 * in a listener that records the outcome and dismisses the picker. The run loop is drained after
 * presenting so that queued work is finished before the cells are used.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/photos/AlbumPickerController.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace ui;

namespace {

class PickerListener : public AlbumPickerDelegate {
public:
    void albumPickerDidFinishPicking(AlbumPickerController& picker, const std::vector<PickedMediaInfo>& info) override {
        finished = info;
        // Dismissed without animation, so the root has no presented controller as soon as the
        // button's action returns.
        picker.dismissViewControllerAnimated(false);
    }
    void albumPickerDidCancel(AlbumPickerController& picker) override {
        cancelled = true;
        picker.dismissViewControllerAnimated(false);
    }
    std::vector<PickedMediaInfo> finished;
    bool cancelled = false;
};

class AlbumPickerTest : public ManualClockTest {
protected:
    void SetUp() override {
        const auto folder = svc::PhotoAlbum::folder();
        std::filesystem::create_directories(folder);
        // Oldest first: red, a movie, green, then a file that is no picture, then blue.
        ASSERT_TRUE(gfx::Image::filled(gfx::Color::red(), {30, 20}).writePng(folder / "IMG_1.png"));
        // Valid PNG data under a movie's name: it must be left out because of its extension,
        // whereas IMG_4.jpg has a picture's extension and must be left out because of its content.
        ASSERT_TRUE(gfx::Image::filled(gfx::Color::red(), {30, 20}).writePng(folder / "IMG_2.mov"));
        ASSERT_TRUE(gfx::Image::filled(gfx::Color::green(), {20, 30}).writePng(folder / "IMG_3.png"));
        std::ofstream(folder / "IMG_4.jpg") << "not a picture";
        ASSERT_TRUE(gfx::Image::filled(gfx::Color::blue(), {10, 10}).writePng(folder / "IMG_5.png"));
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<AlbumPickerController> present(long maximum) {
        auto picker = AlbumPickerController::create(maximum);
        picker->setDelegate(listener);
        root->presentViewController(picker, false);
        fnd::RunLoop::main().runUntilIdle();
        // Gives the cells their frames, which the tests read and tap.
        window->layoutIfNeeded();
        return picker;
    }

    std::shared_ptr<Window> window = Window::create({0, 0, 320, 480});
    std::shared_ptr<ViewController> root = ViewController::create<ViewController>();
    std::shared_ptr<PickerListener> listener = std::make_shared<PickerListener>();
};

TEST_F(AlbumPickerTest, ListsPicturesNewestFirstFourARow) {
    const auto picker = present(5);
    ASSERT_EQ(picker->items().size(), 3u);
    EXPECT_EQ(picker->items()[0].filename(), "IMG_5.png");
    EXPECT_EQ(picker->items()[2].filename(), "IMG_1.png");
    const double width = picker->view()->bounds().size.width;
    // Four cells and three gaps share the width, rounded down to whole points: with a width of 320
    // and gaps of 2, (320 - 6) / 4 = 78.5 gives 78, and the second cell starts at 80.
    const double side = std::floor((width - 3 * AlbumPickerController::kSpacing) / 4);
    EXPECT_EQ(picker->cells()[1]->frame(), (gfx::Rect{side + 2, 0, side, side}));
    EXPECT_EQ(picker->cancelButton()->currentTitle(), "取消");
    EXPECT_EQ(picker->doneButton()->currentTitle(), "完成");
}

TEST_F(AlbumPickerTest, TapsChooseInOrderUpToTheMaximum) {
    const auto picker = present(2);
    window->tap(picker->cells()[2]);
    window->tap(picker->cells()[0]);
    // Indexes stand in the order of the taps, not of the grid, and the delegate gets the pictures
    // in that same order: the oldest, IMG_1, comes first here.
    EXPECT_EQ(picker->selection(), (std::vector<std::size_t>{2, 0}));
    // A third choice exceeds the maximum of 2: the toggle returns false and an alert is raised.
    EXPECT_FALSE(picker->toggleItem(1));
    const auto alert = AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Only 2 photos please!");
    EXPECT_EQ(alert->message(), "You can only send 2 photos at a time.");
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "Okay");
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    picker->doneButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    ASSERT_EQ(listener->finished.size(), 2u);
    EXPECT_EQ(listener->finished[0].referenceURL.filename(), "IMG_1.png");
    EXPECT_EQ(listener->finished[0].imageForKey(kImagePickerControllerOriginalImage).size(), (gfx::Size{30, 20}));
    EXPECT_EQ(listener->finished[1].referenceURL.filename(), "IMG_5.png");
    // A key with no picture behind it yields a null image.
    EXPECT_TRUE(listener->finished[1].imageForKey("UIImagePickerControllerEditedImage").isNull());
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(AlbumPickerTest, CancelHandsOverNothing) {
    const auto picker = present(5);
    // Something is chosen first, so the empty result below shows that cancelling drops an existing
    // selection.
    picker->toggleItem(0);
    picker->cancelButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(listener->cancelled);
    EXPECT_TRUE(listener->finished.empty());
}

}  // namespace
