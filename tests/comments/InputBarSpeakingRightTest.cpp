// The comment input bars: a signed-out user's touch, the speaking right asked of the comment
// host and what its answer opens, the dimmed page while editing, growing with the text and the
// return key of each bar.

#include "account/QVPhoneValidViewController.h"
#include "account/QVUserNameInputPopView.h"
#include "account/UserLoginViewController.h"
#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "comments/InputTextView.h"
#include "comments/KRTInputTextView.h"
#include "core/DeviceTypeManager.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/comments/CommentPageFixture.h"

namespace {

using qvtest::Reply;

// The fixture builds a small app shell: a window, a navigation controller with a plain root
// screen, and the newer bar at the bottom of that screen. Tests touch the bar's text view, let the
// loopback server answer /boot.php, and then look at the top screen, the window's toast or the
// bar's frame.
class InputBarSpeakingRightTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The measurer is installed before the bar exists, so text heights, and with them the
        // bar's growth, do not depend on the fonts of the machine.
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        ui::Application::sharedApplication().setDelegate(delegate);
        delegate->window = ui::Window::create({0, 0, 375, 667});
        delegate->rootNAVC = RootNAViewController::create(ui::ViewController::create<ui::ViewController>());
        delegate->window->setRootViewController(delegate->rootNAVC);
        delegate->window->makeKeyAndVisible();
        page = delegate->rootNAVC->topViewController()->view();
        // The top edge is the page's height less 44, which puts the bar's lower edge on the bottom
        // of the page.
        bar = KRTInputTextView::create({0, page->bounds().size.height - 44, 375, 44});
        page->addSubview(bar);
    }
    void TearDown() override {
        // Editing ends first, while the bar and its window still exist. The keyboard and the
        // measurer are shared by the whole process and are put back for the next test. The last
        // wait lets open requests finish before the server member is destroyed.
        bar->textView->resignFirstResponder();
        ui::Keyboard::shared().resetForTesting();
        gfx::TextMeasurer::install(nullptr);
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    }
    void answerBoot(const std::string& json) {
        // The text is captured by value because the handler runs later, when the caller's argument
        // may be gone. Calling this again gives the next request a new answer, as the table test
        // does in each turn.
        server.route("GET", "/boot.php", [json](const auto&) { return Reply::json(json); });
    }
    // Begins editing and waits for the speaking right's answer and what it schedules.
    void beginEditing() {
        // Becoming first responder is what a touch on the field amounts to. A signed-in user is
        // needed here; without one the nickname page opens and nothing is asked.
        bar->textView->becomeFirstResponder();
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        qvtest::advance(0.3);
    }
    std::shared_ptr<ui::ViewController> top() const { return delegate->rootNAVC->topViewController(); }
    std::string windowToast() const {
        // The toast is looked up on the window, not on the page, and no toast reads as an empty
        // string, which the tables use for "none".
        const auto shown = ui::Toast::currentToast(*delegate->window);
        return shown ? shown->text() : std::string();
    }

    // The order of these members matters: routing is built from server, so server comes first and,
    // as members are destroyed in reverse order, goes last.
    qvtest::LoopbackServer server;
    commenttest::SiteRouting routing{server};
    std::shared_ptr<AppDelegate> delegate = AppDelegate::create();
    std::shared_ptr<ui::View> page;
    std::shared_ptr<KRTInputTextView> bar;
};

TEST_F(InputBarSpeakingRightTest, ASignedOutTouchOpensTheNicknamePageInsteadOfTheKeyboard) {
    std::vector<bool> told;
    // The callback records each change of the edit state. It must stay silent here, because the
    // touch is turned away before editing starts.
    bar->setEditState([&](bool editing) { told.push_back(editing); });
    bar->textView->becomeFirstResponder();
    const auto login = std::dynamic_pointer_cast<UserLoginViewController>(top());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->title(), "昵称创建");
    EXPECT_TRUE(login->barToHiddenCustom);
    EXPECT_FALSE(bar->textView->isFirstResponder());
    EXPECT_TRUE(told.empty());
    // The wait comes before the check, so that a request still on its way would be seen and fail
    // the test.
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_FALSE(server.lastRequest("/boot.php")) << "nothing is asked";
}

TEST_F(InputBarSpeakingRightTest, EditingAsksTheSpeakingRightWithTheModelAsAQueryValue) {
    commentpage::signIn();
    // An answer with an empty message and no act lets the user go on editing, so nothing covers
    // the page when the dimming is checked.
    answerBoot(R"({"info":"","data":{}})");
    std::vector<bool> told;
    bar->setEditState([&](bool editing) { told.push_back(editing); });
    beginEditing();
    const auto request = server.lastRequest("/boot.php");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->param("c"), "user");
    EXPECT_EQ(request->param("act"), "canSpeak");
    // The expected value comes from the same device call as the app's, so the test does not depend
    // on one model. The server's parsed parameter must equal it whole.
    EXPECT_EQ(request->param("device"), "ios-" + DeviceTypeManager::getDevicePlatform());
    EXPECT_EQ(told, std::vector<bool>{true});
    const auto dim = page->viewWithTag(InputTextView::kDimViewTag);
    ASSERT_TRUE(dim) << "the page behind dims";
    // The last subview is drawn on top, so the bar stays bright and can be touched above the
    // dimming view.
    EXPECT_EQ(page->subviews().back(), bar);
    bar->tapAction();
    EXPECT_FALSE(page->viewWithTag(InputTextView::kDimViewTag));
    // The exact list matters: one true and one false, so a repeated report of the same state would
    // fail.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(InputBarSpeakingRightTest, TheAnswerShowsItsMessageAndOpensWhatItAsks) {
    // An answer may lack data, carry an act that is not known, or be no dictionary at all; in
    // these cases no screen opens. The message is shown on its own or together with the screen.
    // to_logout and to_login open the same page, but only to_logout ends the session.
    struct Case {
        const char* answer;
        const char* toast;
        const char* opens;  // the class of the top screen afterwards, "" for none
        bool signedOut;
    } cases[] = {
        {R"({"info":"x"})", "x", "", false},
        {R"({"info":"","data":{"act":"to_login"}})", "", "UserLoginViewController", false},
        {R"({"info":"请先绑定手机","data":{"act":"bind_phone"}})", "请先绑定手机", "QVPhoneValidViewController", false},
        {R"({"info":"","data":{"act":"to_logout"}})", "", "UserLoginViewController", true},
        {R"({"info":"","data":{"act":"something"}})", "", "", false},
        {R"(["not", "a", "dictionary"])", "", "", false},
    };
    // In the alternative-host mode the login page stays for a signed-in user (it offers the
    // nickname), so that what the answer opened can be seen.
    AppConfig::sharedManager().urlIsM245 = true;
    for (const auto& c : cases) {
        // The to_logout case leaves the user signed out, and a signed-out touch would open the
        // login page without asking the server, so each turn signs in again.
        commentpage::signIn();
        // With the stack back at its root, whatever is on top after editing was opened by this
        // answer.
        delegate->rootNAVC->popToRootViewControllerAnimated(false);
        ui::Toast::resetForTesting();
        answerBoot(c.answer);
        beginEditing();
        EXPECT_EQ(windowToast(), c.toast) << c.answer;
        const auto shown = top();
        // The root screen counts as nothing opened. A screen of some other class becomes
        // "another", which matches no case and so fails.
        const std::string opened = std::dynamic_pointer_cast<UserLoginViewController>(shown)      ? "UserLoginViewController"
                                   : std::dynamic_pointer_cast<QVPhoneValidViewController>(shown) ? "QVPhoneValidViewController"
                                   : shown == delegate->rootNAVC->viewControllers().front()      ? ""
                                                                                                  : "another";
        EXPECT_EQ(opened, c.opens) << c.answer;
        EXPECT_EQ(!QVAccount::isLogined(), c.signedOut) << c.answer;
        // The field must give up the focus, so that the next turn's touch begins editing afresh
        // and asks the server again.
        bar->textView->resignFirstResponder();
    }
    // The manager is shared by the whole process, so the mode is put back for the tests that
    // follow.
    AppConfig::sharedManager().urlIsM245 = false;
}

TEST_F(InputBarSpeakingRightTest, ANicknameAskedForIsSentAndTakenWhenAccepted) {
    commentpage::signIn();
    // The act change_name asks for a pop-up instead of a screen, and title is the text the pop-up
    // shows.
    answerBoot(R"({"info":"","data":{"act":"change_name","title":"请先设置昵称"}})");
    server.route("POST", "/usercenter/update_member.php",
                 [](const auto&) { return Reply::json(R"({"status":"success","info":"修改成功"})"); });
    int changed = 0;
    fnd::NotificationCenter::defaultCenter().addObserver(this, QVAccount::kQVUserDidChangeUserInfo,
                                                         [&](const fnd::Notification&) { ++changed; });
    beginEditing();
    std::shared_ptr<QVUserNameInputPopView> popUp;
    // The pop-up is a direct subview of the window and no screen on the navigation stack, so top()
    // would not find it.
    for (const auto& view : delegate->window->subviews()) {
        if (auto found = std::dynamic_pointer_cast<QVUserNameInputPopView>(view)) popUp = found;
    }
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->contentLabel()->text(), "请先设置昵称");
    popUp->inputTextView()->setText("看台新人");
    // The control event stands for a tap on the pop-up's button and starts the request that
    // carries the typed name.
    popUp->othersButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(server.lastRequest("/usercenter/update_member.php")->param("name"), "看台新人");
    // The name is checked after the server's success answer has come in. The account then holds
    // the new name, and observers are told exactly once.
    EXPECT_EQ(QVAccount::sharedInstance().userName(), "看台新人");
    EXPECT_EQ(changed, 1);
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(InputBarSpeakingRightTest, TheBarGrowsWithTheTextUpTo110AndBackAndRestsAt44WhenTheKeyboardHides) {
    commentpage::signIn();
    answerBoot(R"({"info":"","data":{}})");
    // The bar follows the keyboard only after this call, so it must come before editing begins.
    bar->addNotifition();
    beginEditing();
    // The lower edge is taken once the bar has settled for editing. It is the fixed point: a
    // taller bar must move its top edge, not slide down over the keyboard.
    const double bottom = bar->frame().maxY();
    std::string text;
    for (int line = 0; line < 12; ++line) {
        text += "一行\n";
        bar->textView->setText(text);
        // The delegate method is called by hand after each setText, so that the bar measures the
        // new text as it would after typing.
        bar->textViewDidChange(*bar->textView);
        EXPECT_GE(bar->frame().size.height, InputTextView::kBarHeight);
        EXPECT_LE(bar->frame().size.height, InputTextView::kTallestBar);
        EXPECT_DOUBLE_EQ(bar->frame().maxY(), bottom) << "it grows upward";
    }
    // Twelve lines need more room than the limit, so the bar ends exactly at its tallest height
    // and no longer grows with the text.
    EXPECT_DOUBLE_EQ(bar->frame().size.height, InputTextView::kTallestBar);
    bar->textView->setText("短");
    bar->textViewDidChange(*bar->textView);
    EXPECT_DOUBLE_EQ(bar->frame().size.height, InputTextView::kBarHeight);
    // The long text goes back in before the focus is given up. The bar must then rest at 44
    // although its text would still fill the tallest bar.
    bar->textView->setText(text);
    bar->textViewDidChange(*bar->textView);
    bar->textView->resignFirstResponder();
    qvtest::advance(1);
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, page->bounds().size.height - 44, 375, 44}));
}

TEST_F(InputBarSpeakingRightTest, ReturnSendsInTheNewerBarAndBreaksTheLineInTheOlder) {
    int published = 0;
    bar->setPublishClick([&] { ++published; });
    // False refuses the change, so the line break never enters the text; the key publishes
    // instead. The ordinary letter is let through, and the count of one shows that it published
    // nothing.
    EXPECT_FALSE(bar->textViewShouldChangeTextInRangeReplacementText(*bar->textView, {}, "\n"));
    EXPECT_TRUE(bar->textViewShouldChangeTextInRangeReplacementText(*bar->textView, {}, "a"));
    EXPECT_EQ(published, 1);
    const auto older = InputTextView::create({0, 0, 375, 44});
    // A delegate that does not answer this question leaves the text view free to make the change,
    // so the return key breaks the line.
    EXPECT_FALSE(older->responds(ui::TextViewDelegate::Op::ShouldChangeTextInRangeReplacementText))
        << "the older bar takes every change, line breaks included";
}

}  // namespace
