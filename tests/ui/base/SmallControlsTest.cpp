/*
 * Checks small controls one at a time: a text view's hint that fades with its text, a progress pie
 * that hides when complete, and buttons with custom rectangles or an attached object. The tests
 * share no state and read the results straight from the views.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "ui/BtnCustom.h"
#include "ui/ButtonAppend.h"
#include "ui/ProgressView.h"
#include "ui/UIPlaceHolderTextView.h"

TEST(SmallControlsTest, HintShowsWhileTheTextIsEmpty) {
    auto window = ui::Window::create({0, 0, 320, 480});
    auto input = UIPlaceHolderTextView::create({10, 10, 300, 100});
    window->addSubview(input);
    window->makeKeyAndVisible();
    input->placeholder = "说点什么吧";
    ASSERT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "input.png", 1));
    const auto hint = input->viewWithTag(UIPlaceHolderTextView::kPlaceholderTag);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->alpha(), 1);
    // 8 points are left free on each side: 300 - 2 x 8 = 284.
    EXPECT_EQ(hint->frame(), (gfx::Rect{8, 0, 284, 100}));
    input->becomeFirstResponder();
    input->typeText("好");
    // Typing and setText() both have to update the hint. The same view is reused, so the pointer
    // found above stays good for each check.
    EXPECT_EQ(hint->alpha(), 0);
    input->setText("");
    EXPECT_EQ(hint->alpha(), 1);
}

TEST(SmallControlsTest, ProgressViewHidesAtTheEnd) {
    auto progress = ProgressView::create({0, 0, 80, 80});
    EXPECT_EQ(progress->waitingMode, 1);
    progress->setProgress(0.25);
    EXPECT_TRUE(ui::renderToPNG(progress, qvtest::appHome() / "pie.png", 1));
    EXPECT_FALSE(progress->isHidden());
    progress->setProgress(1.0);
    EXPECT_TRUE(progress->isHidden());
}

TEST(SmallControlsTest, CustomButtonRectanglesOnlyWithArea) {
    auto button = BtnCustom::create({0, 0, 100, 40});
    const gfx::Rect content{0, 0, 100, 40};
    // A rectangle of height 0 has no area, so the title falls back to the whole content rectangle;
    // the 20 x 20 image rectangle below is used as given.
    button->setRectTitle({10, 10, 50, 0});
    EXPECT_EQ(button->titleRectForContentRect(content), content);
    button->setRectImge({5, 5, 20, 20});
    EXPECT_EQ(button->imageRectForContentRect(content), (gfx::Rect{5, 5, 20, 20}));
    auto append = ButtonAppend::create();
    append->setAppendObj(std::make_shared<int>(7));
    // The object comes back without its type and the static cast checks nothing, so the reader
    // must name the type that was stored.
    EXPECT_EQ(*std::static_pointer_cast<int>(append->appendObj()), 7);
}
