/*
 * Exercises the name dialog in its two-button and single-button forms, from appearing on the
 * window to fading out and leaving it. The length rule is tested alone first, then through button
 * taps that either show a toast and keep the dialog open or call the handler and close it. Fades
 * move only when a test advances the clock, so a state halfway through an animation can be
 * checked. Handlers store what they receive, and an empty optional means that none has been
 * called.
 */
#include "account/QVUserNameInputPopView.h"
#include "net/QVAccount.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/render/Render.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class NamePopUpTest : public accounttest::ShellTest {
protected:
    bool onWindow(const std::shared_ptr<QVUserNameInputPopView>& popView) const {
        return popView->superview() == shell->window;
    }
    // Stays empty until a handler runs, which lets a test tell "not called" from "called with an
    // empty name".
    std::optional<std::pair<std::string, bool>> result;
};

TEST(NameRuleTest, AcceptsFourToTwentyFourBytes) {
    // Lengths count two bytes for a Chinese character and one for a letter or space, unlike UTF-8.
    // "王 " is therefore 3 and refused, "小王" is 4 and accepted, twelve characters make exactly 24,
    // and thirteen make 26. An empty refusal means the name is accepted; spaces are not trimmed.
    const struct {
        const char* name;
        std::string text;
        std::string refusal;
    } cases[] = {
        {"empty", "", "用户名不能少于2个汉字或4个英文"},
        {"three letters", "abc", "用户名不能少于2个汉字或4个英文"},
        {"one Chinese character and a space", "王 ", "用户名不能少于2个汉字或4个英文"},
        {"four letters", "abcd", ""},
        {"two Chinese characters", "小王", ""},
        {"spaces count as typed", "    ", ""},
        {"twelve Chinese characters", "一二三四五六七八九十十一", ""},
        {"thirteen Chinese characters", "一二三四五六七八九十十一二", "用户名不能超过12个汉字"},
        {"twenty-five letters", std::string(25, 'a'), "用户名不能超过12个汉字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVUserNameInputPopView::refusalOfName(c.text), c.refusal);
    }
}

TEST_F(NamePopUpTest, TwoButtonsConfirmOnlyAcceptedNames) {
    auto popView = QVUserNameInputPopView::showWithAlertText("起个名字", [this](const std::string& name, bool cancelled) {
        result = {name, cancelled};
    });
    EXPECT_TRUE(onWindow(popView));
    EXPECT_EQ(popView->contentLabel()->text(), "起个名字");
    EXPECT_FALSE(popView->othersButton()->isHidden());
    EXPECT_FALSE(popView->linkVerView()->isHidden());
    EXPECT_EQ(popView->cancelButton()->currentTitle(), "取消");
    // The fade-in runs on the clock.
    EXPECT_NEAR(popView->layer()->presentationLayer()->opacity(), 0, 1e-9);
    qvtest::advance(QVUserNameInputPopView::kFadeDuration / 2);
    EXPECT_GT(popView->layer()->presentationLayer()->opacity(), 0);
    EXPECT_LT(popView->layer()->presentationLayer()->opacity(), 1);
    qvtest::advance(QVUserNameInputPopView::kFadeDuration / 2);
    EXPECT_DOUBLE_EQ(popView->layer()->presentationLayer()->opacity(), 1);

    // A refused name shows the reason and leaves everything else as it was: no handler call, and
    // the dialog stays up for another try.
    popView->inputTextView()->setText("abc");
    accounttest::tap(popView->othersButton());
    EXPECT_EQ(toast(), "用户名不能少于2个汉字或4个英文");
    EXPECT_FALSE(result);
    EXPECT_TRUE(onWindow(popView));

    popView->inputTextView()->setText("球迷小王");
    accounttest::tap(popView->othersButton());
    EXPECT_EQ(result, (std::pair<std::string, bool>{"球迷小王", false}));
    // The handler has already run at the tap, while the view stays on the window until its
    // fade-out ends. Code that reacts to the name can still find the dialog in place.
    EXPECT_TRUE(onWindow(popView));
    qvtest::advance(QVUserNameInputPopView::kFadeDuration);
    EXPECT_FALSE(popView->superview());
}

TEST_F(NamePopUpTest, CancelHandsBackTheTextUnchecked) {
    auto popView = QVUserNameInputPopView::showWithCompletionHandler(
        [this](const std::string& name, bool cancelled) { result = {name, cancelled}; });
    EXPECT_EQ(popView->contentLabel()->text(), "编辑用户名");
    accounttest::tap(popView->cancelButton());
    // The length rule would refuse an empty name, yet it arrives here because cancelling skips the
    // check. A handler has to look at the flag before it uses the text.
    EXPECT_EQ(result, (std::pair<std::string, bool>{"", true}));
    qvtest::advance(QVUserNameInputPopView::kFadeDuration);
    EXPECT_FALSE(popView->superview());
}

TEST_F(NamePopUpTest, SingleButtonAndTheCurrentName) {
    QVAccount::sharedInstance().setUserName("看台老张");
    std::optional<std::string> chosen;
    // In this form the cancel button takes the confirming role: it carries the OK title, fills the
    // full width and applies the length rule, which it does not do in the two-button form.
    auto popView = QVUserNameInputPopView::showSingleOkButtonWithAlertText(
        "新用户", [&chosen](const std::string& name) { chosen = name; });
    qvtest::advance(QVUserNameInputPopView::kFadeDuration);
    shell->window->layoutIfNeeded();
    EXPECT_TRUE(popView->othersButton()->isHidden());
    EXPECT_TRUE(popView->linkVerView()->isHidden());
    EXPECT_EQ(popView->cancelButton()->currentTitle(), "确定");
    EXPECT_DOUBLE_EQ(popView->cancelButton()->frame().width(), popView->contentView()->frame().width());
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "name-single.png"));

    accounttest::tap(popView->cancelButton());
    // The empty field is refused, so the handler has not run and the dialog remains usable for the
    // next steps.
    EXPECT_FALSE(chosen);
    popView->inputTextView()->setText("x");
    accounttest::tap(popView->currentNameBtn());
    // The current name replaces the typed "x" rather than being added to it.
    EXPECT_EQ(popView->inputTextView()->text(), "看台老张");
    accounttest::tap(popView->cancelButton());
    EXPECT_EQ(chosen, "看台老张");
}

TEST_F(NamePopUpTest, TheCardRisesWithTheKeyboard) {
    // The null handler matters at the end of the test, where confirming an accepted name must
    // still close the dialog.
    auto popView = QVUserNameInputPopView::showWithCompletionHandler(nullptr);
    qvtest::advance(QVUserNameInputPopView::kFadeDuration);
    shell->window->layoutIfNeeded();
    const double before = popView->inputBackgroundView()->frame().minY();
    EXPECT_DOUBLE_EQ(before, shell->window->bounds().height() / 2);
    ASSERT_TRUE(popView->inputTextView()->becomeFirstResponder());
    shell->window->layoutIfNeeded();
    const double keyboard = ui::Keyboard::shared().height();
    // The card's top edge sits at the middle of the space left above the keyboard, so it rises by
    // half the keyboard's height: a keyboard of 200 points would lift it by 100. Frames are read
    // only after layoutIfNeeded, since the move is made by layout.
    EXPECT_DOUBLE_EQ(popView->inputBackgroundView()->frame().minY(), (shell->window->bounds().height() - keyboard) / 2);
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "name-two-buttons.png"));
    // A tap on the dimmed area puts the keyboard away; the buttons still answer without callbacks.
    popView->inputTextView()->resignFirstResponder();
    shell->window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(popView->inputBackgroundView()->frame().minY(), before);
    popView->inputTextView()->setText("abcd");
    accounttest::tap(popView->othersButton());
    qvtest::advance(QVUserNameInputPopView::kFadeDuration);
    EXPECT_FALSE(popView->superview());
}

}  // namespace
