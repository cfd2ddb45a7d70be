/*
 * Checks text entry from gaining focus to changing text, in fields, text views and search bars,
 * together with the keyboard that follows the first responder. The fixture logs notifications, and
 * FieldDelegate writes to the same list, so its order shows how delegate calls and notifications
 * interleave. Tests clear the log just before the step they examine. The keyboard's "did"
 * notifications arrive only after its animation, so the clock has to be moved on to see them.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <vector>

using ui::TextField;
using ui::TextView;
using Log = std::vector<std::string>;

namespace {

// A delegate that writes every call to a log and answers as told.
class FieldDelegate : public ui::TextFieldDelegate {
public:
    // The log is borrowed and has to outlive the delegate; here it belongs to the fixture, while
    // the delegates are local to a test.
    explicit FieldDelegate(Log& log) : log_(log) {}
    // Claims every optional method, so the field calls them all.
    bool responds(Op) const override { return true; }
    bool textFieldShouldBeginEditing(TextField&) override { return note("shouldBegin", allowBegin); }
    void textFieldDidBeginEditing(TextField&) override { note("didBegin", true); }
    bool textFieldShouldEndEditing(TextField&) override { return note("shouldEnd", allowEnd); }
    void textFieldDidEndEditing(TextField&) override { note("didEnd", true); }
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& field, gfx::TextRange range,
                                                                 const std::string& string) override {
        // At most `maxLength` UTF-16 units, as input limits are written.
        const bool ok = field.text().size() - range.length + string.size() <= maxLength;
        // The entry gives location, length and the new text, so typing "b" after "a" logs "change
        // 1,0 'b'".
        return note("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " '" +
                        string + "'",
                    ok);
    }
    bool textFieldShouldReturn(TextField&) override { return note("shouldReturn", allowReturn); }

    bool allowBegin = true;
    bool allowEnd = true;
    bool allowReturn = true;
    std::size_t maxLength = 100;

private:
    // Logs before it answers, so refused requests appear in the log as well.
    bool note(const std::string& what, bool answer) {
        log_.push_back(what);
        return answer;
    }
    Log& log_;
};

class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be in place before any text is measured, since the expected sizes rest on its
        // fixed widths.
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        window = ui::Window::create();
        window->makeKeyAndVisible();
        for (const char* name :
             {ui::kKeyboardWillShowNotification, ui::kKeyboardDidShowNotification, ui::kKeyboardWillHideNotification,
              ui::kKeyboardDidHideNotification, ui::kTextFieldTextDidBeginEditingNotification,
              ui::kTextFieldTextDidEndEditingNotification, ui::kTextFieldTextDidChangeNotification,
              ui::kTextViewTextDidChangeNotification}) {
            // The fixture's address serves as the observer key, so one call in TearDown removes
            // all of these.
            fnd::NotificationCenter::defaultCenter().addObserver(this, name, [this](const fnd::Notification& n) {
                log.push_back(n.name);
                // Kept so that a test can read the keyboard's frames and duration after the event.
                if (n.name == ui::kKeyboardWillShowNotification) keyboardInfo = n.userInfo;
            });
        }
    }
    void TearDown() override {
        // The notification centre outlives the fixture, and a handler left in it would write to a
        // destroyed log.
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        gfx::TextMeasurer::resetForTesting();
    }
    // The caller picks y so that several fields, each 30 points high, do not overlap.
    std::shared_ptr<TextField> field(double y) {
        auto f = TextField::create({10, y, 200, 30});
        window->addSubview(f);
        return f;
    }

    std::shared_ptr<ui::Window> window;
    Log log;
    fnd::Json keyboardInfo;
};

}  // namespace

TEST_F(TextInputTest, TappingAFieldBeginsEditingAndBringsTheKeyboard) {
    auto f = field(100);
    auto delegate = std::make_shared<FieldDelegate>(log);
    f->setDelegate(delegate);
    window->tap(f);
    EXPECT_TRUE(f->isEditing());
    EXPECT_TRUE(f->isFirstResponder());
    // The delegate is asked, then told, then the notification goes out, and the keyboard comes
    // last.
    EXPECT_EQ(log, (Log{"shouldBegin", "didBegin", "UITextFieldTextDidBeginEditingNotification",
                        "UIKeyboardWillShowNotification"}));
    // The keyboard starts at y 667 and rises by its own height of 216, ending at 451.
    EXPECT_EQ(ui::Keyboard::rectFromUserInfo(keyboardInfo, ui::kKeyboardFrameEndUserInfoKey),
              gfx::Rect(0, 451, 375, 216));
    EXPECT_EQ(ui::Keyboard::rectFromUserInfo(keyboardInfo, ui::kKeyboardFrameBeginUserInfoKey),
              gfx::Rect(0, 667, 375, 216));
    EXPECT_EQ(ui::Keyboard::animationDurationFromUserInfo(keyboardInfo), 0.25);
    log.clear();
    // Exactly the animation's length, which is enough for the "did show" notification.
    qvtest::advance(0.25);
    EXPECT_EQ(log, (Log{"UIKeyboardDidShowNotification"}));
}

TEST_F(TextInputTest, ATapOnAFieldIsNotTakenByAnAncestorsTapRecogniser) {
    auto f = field(100);
    int backgroundTaps = 0;
    auto tap = ui::TapGestureRecognizer::create();
    // If this also ran for a tap on the field, the field would lose its focus again and both
    // checks after that tap would fail.
    tap->addTarget([&](ui::GestureRecognizer&) {
        ++backgroundTaps;
        f->resignFirstResponder();
    });
    window->addGestureRecognizer(tap);
    window->tap(f);
    EXPECT_TRUE(f->isFirstResponder());
    EXPECT_EQ(backgroundTaps, 0);
    qvtest::advance(1);
    // The field covers y 100 to 130, so this tap lands on the window behind it.
    window->tap(gfx::Point{200, 400});
    EXPECT_EQ(backgroundTaps, 1);
    EXPECT_FALSE(f->isFirstResponder());
}

TEST_F(TextInputTest, DelegateCanRefuseToBeginOrToEnd) {
    auto f = field(100);
    auto delegate = std::make_shared<FieldDelegate>(log);
    f->setDelegate(delegate);
    // A refusal has to leave no trace: no editing state and no keyboard.
    delegate->allowBegin = false;
    EXPECT_FALSE(f->becomeFirstResponder());
    EXPECT_FALSE(f->isEditing());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    delegate->allowBegin = true;
    EXPECT_TRUE(f->becomeFirstResponder());
    // Here resigning fails, and the field keeps its focus.
    delegate->allowEnd = false;
    EXPECT_FALSE(f->resignFirstResponder());
    EXPECT_TRUE(f->isFirstResponder());
    delegate->allowEnd = true;
    // Drops the earlier entries, including the refused "shouldEnd", so only the successful end is
    // compared.
    log.clear();
    EXPECT_TRUE(f->resignFirstResponder());
    EXPECT_EQ(log, (Log{"shouldEnd", "didEnd", "UITextFieldTextDidEndEditingNotification",
                        "UIKeyboardWillHideNotification"}));
}

TEST_F(TextInputTest, TypingAsksTheDelegateThenChangesAndAnnounces) {
    auto f = field(100);
    auto delegate = std::make_shared<FieldDelegate>(log);
    delegate->maxLength = 3;
    f->setDelegate(delegate);
    int editingChanged = 0;
    f->addTarget([&] { ++editingChanged; }, ui::ControlEvent::EditingChanged);
    EXPECT_FALSE(f->typeText("x"));  // not editing
    f->becomeFirstResponder();
    log.clear();
    // Text is typed one character at a time, so "a", "b" and "c" go in before "d" breaks the limit
    // of 3. The result is false although the text has changed.
    EXPECT_FALSE(f->typeText("abcd"));
    EXPECT_EQ(f->text(), "abc");
    EXPECT_EQ(log, (Log{"change 0,0 'a'", "UITextFieldTextDidChangeNotification", "change 1,0 'b'",
                        "UITextFieldTextDidChangeNotification", "change 2,0 'c'",
                        "UITextFieldTextDidChangeNotification", "change 3,0 'd'"}));
    // Counts accepted changes only; the refused "d" was asked about but not announced.
    EXPECT_EQ(editingChanged, 3);
    log.clear();
    // Deleting is a replacement with an empty string: with the caret after "abc" the range is
    // location 2, length 1, and the delegate is asked as for typing.
    EXPECT_TRUE(f->deleteBackward());
    EXPECT_EQ(f->text(), "ab");
    EXPECT_EQ(log.front(), "change 2,1 ''");
    // With nothing before the caret there is nothing to delete, so the call reports false.
    f->setText("");
    EXPECT_FALSE(f->deleteBackward());
    // The text below needs four units, which the limit of 3 would refuse.
    delegate->maxLength = 10;
    EXPECT_TRUE(f->insertText("中文😀"));  // the emoji is two UTF-16 units
    // The units add up to 1 + 1 + 2 = 4, so the caret stands after the emoji with nothing
    // selected.
    EXPECT_EQ(f->selectedRange(), (gfx::TextRange{4, 0}));
    log.clear();
    // The emoji goes as a whole: the range starts at 2 and covers both of its units, so no half of
    // the pair is left behind.
    EXPECT_TRUE(f->deleteBackward());
    EXPECT_EQ(log.front(), "change 2,2 ''");
    EXPECT_EQ(f->text(), "中文");
    EXPECT_FALSE(f->replaceCharactersInRange({5, 1}, "x"));  // outside the text
}

TEST_F(TextInputTest, ReturnResignsOnlyWhenEndOnExitHasActions) {
    auto f = field(100);
    auto delegate = std::make_shared<FieldDelegate>(log);
    f->setDelegate(delegate);
    f->becomeFirstResponder();
    // Return is accepted, but with no end-on-exit action the field goes on editing.
    EXPECT_TRUE(f->pressReturn());
    EXPECT_TRUE(f->isEditing());
    int exits = 0;
    f->addTarget([&] { ++exits; }, ui::ControlEvent::EditingDidEndOnExit);
    // The delegate's refusal comes first, so the action does not run even though it is registered.
    delegate->allowReturn = false;
    EXPECT_FALSE(f->pressReturn());
    EXPECT_EQ(exits, 0);
    delegate->allowReturn = true;
    EXPECT_TRUE(f->pressReturn());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(f->isEditing());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(TextInputTest, OnlyOneInputIsFirstResponderAndTheKeyboardStaysAcrossAHandOver) {
    auto first = field(100);
    auto second = field(150);
    auto view = TextView::create({10, 200, 200, 100});
    window->addSubview(view);
    first->becomeFirstResponder();
    // Leaves only what the hand-overs log, without the keyboard's first appearance.
    log.clear();
    second->becomeFirstResponder();
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isFirstResponder());
    view->becomeFirstResponder();
    EXPECT_FALSE(second->isEditing());
    EXPECT_TRUE(view->isEditing());
    // Focus went from field to field and then to a text view. A hide and show pair at either step
    // would make the keyboard jump.
    EXPECT_EQ(std::count(log.begin(), log.end(), "UIKeyboardWillHideNotification"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "UIKeyboardWillShowNotification"), 0);
    // With false the input is asked to end rather than forced; this view has no delegate to
    // refuse.
    EXPECT_TRUE(window->endEditing(false));
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(log.back(), "UIKeyboardWillHideNotification");
    // Hiding is animated as well, so "did hide" follows a quarter of a second later.
    qvtest::advance(0.25);
    EXPECT_EQ(log.back(), "UIKeyboardDidHideNotification");
}

TEST_F(TextInputTest, LeavingTheWindowEndsEditing) {
    auto f = field(100);
    f->becomeFirstResponder();
    // The test's own pointer keeps the field alive, so it is the removal that ends editing, not
    // destruction.
    f->removeFromSuperview();
    EXPECT_FALSE(f->isEditing());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_FALSE(f->becomeFirstResponder());  // no window
}

TEST_F(TextInputTest, ClearButtonShowsByModeAndAsksBeforeClearing) {
    auto f = field(100);
    f->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    f->setText("abc");
    // The button's visibility and frame are read only after a layout pass, here and again once
    // editing has begun.
    f->layoutIfNeeded();
    EXPECT_TRUE(f->clearButton()->isHidden());
    f->becomeFirstResponder();
    f->layoutIfNeeded();
    EXPECT_FALSE(f->clearButton()->isHidden());
    // The button ends at 176 + 19 = 195, 5 points short of the field's right edge, and (30 - 19) /
    // 2 = 5.5 centres it vertically. The text area stops where the button begins.
    EXPECT_EQ(f->clearButton()->frame(), gfx::Rect(176, 5.5, 19, 19));
    EXPECT_EQ(f->textRectForBounds(f->bounds()), gfx::Rect(0, 0, 176, 30));
    log.clear();
    // The tap lands on the button inside the field, yet the field keeps its focus, and the
    // clearing is announced once.
    window->tap(f->clearButton());
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(log, (Log{"UITextFieldTextDidChangeNotification"}));
    EXPECT_TRUE(f->isEditing());
}

TEST_F(TextInputTest, TextViewSendsReturnThroughTheDelegateAndGrows) {
    // Treats return as a send key: a newline is counted and refused, while other text passes.
    class SendOnReturn : public ui::TextViewDelegate {
    public:
        bool textViewShouldChangeTextInRangeReplacementText(TextView&, gfx::TextRange, const std::string& t) override {
            if (t == "\n") ++sends;
            return t != "\n";
        }
        void textViewDidChange(TextView&) override { ++changes; }
        int sends = 0;
        int changes = 0;
    };
    auto view = TextView::create({0, 100, 110, 40});  // 100 points of text width at 10 points: 20 characters
    view->setFont(gfx::Font::systemFont(10));
    window->addSubview(view);
    auto delegate = std::make_shared<SendOnReturn>();
    view->setDelegate(delegate);
    EXPECT_EQ(view->contentSize(), (gfx::Size{110, 28}));  // one empty line of 12 plus 8 + 8
    window->tap(view);
    ASSERT_TRUE(view->isEditing());
    EXPECT_TRUE(view->typeText("abcdefghijklmnopqrstuvwxyz"));
    // At 20 characters a line, 26 letters take two lines, so the height is 2 * 12 + 16 = 40.
    EXPECT_EQ(view->contentSize(), (gfx::Size{110, 40}));
    // False because the delegate refused the newline. The text stays as it was, so the change
    // count remains at one per letter.
    EXPECT_FALSE(view->pressReturn());
    EXPECT_EQ(delegate->sends, 1);
    EXPECT_EQ(delegate->changes, 26);
    EXPECT_EQ(std::count(log.begin(), log.end(), "UITextViewTextDidChangeNotification"), 26);
    // Text set from code is not reported to the delegate, so the count stays at 26.
    view->setText("set in code");
    EXPECT_EQ(delegate->changes, 26);
}

TEST_F(TextInputTest, SearchBarReportsTextSearchAndCancel) {
    // Keeps its own list, so the notifications in the fixture's log do not mix with these calls.
    class Recorder : public ui::SearchBarDelegate {
    public:
        void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override { calls.push_back("text " + text); }
        void searchBarSearchButtonClicked(ui::SearchBar&) override { calls.push_back("search"); }
        void searchBarCancelButtonClicked(ui::SearchBar&) override { calls.push_back("cancel"); }
        void searchBarTextDidBeginEditing(ui::SearchBar&) override { calls.push_back("begin"); }
        Log calls;
    };
    auto bar = ui::SearchBar::create({0, 64, 375, 44});
    window->addSubview(bar);
    auto delegate = std::make_shared<Recorder>();
    bar->setDelegate(delegate);
    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->cancelButton()->currentTitle(), "取消");
    // The bar hands the focus to its search field and answers for it, so typing into that field
    // works from here on.
    EXPECT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(bar->isFirstResponder());
    // Each character is reported with the whole text so far, hence "text a" and then "text ab".
    bar->searchField()->typeText("ab");
    bar->searchField()->pressReturn();
    window->tap(bar->cancelButton());
    // Unlike the text view, the search bar reports text set from code as well, which gives the
    // last entry.
    bar->setText("code");
    EXPECT_EQ(delegate->calls, (Log{"begin", "text a", "text ab", "search", "cancel", "text code"}));
    EXPECT_TRUE(bar->resignFirstResponder());
    EXPECT_FALSE(bar->isFirstResponder());
}

TEST_F(TextInputTest, SearchBarSearchKeyDoesNothingWhileEmpty) {
    class Recorder : public ui::SearchBarDelegate {
    public:
        void searchBarSearchButtonClicked(ui::SearchBar&) override { ++searches; }
        int searches = 0;
    };
    auto bar = ui::SearchBar::create({0, 64, 375, 44});
    window->addSubview(bar);
    auto delegate = std::make_shared<Recorder>();
    bar->setDelegate(delegate);
    EXPECT_TRUE(bar->becomeFirstResponder());
    // The same key is pressed before and after a letter is typed, so the empty text alone accounts
    // for the missing search.
    bar->searchField()->pressReturn();
    EXPECT_EQ(delegate->searches, 0);
    bar->searchField()->typeText("a");
    bar->searchField()->pressReturn();
    EXPECT_EQ(delegate->searches, 1);
}
