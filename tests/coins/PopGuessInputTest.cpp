// The stake pop-up: its hint, the expected win in single precision, the limits, the amount
// sent, the box above the keyboard, and the bet placed by an owner.

#include "coins/CoinUserInfo.h"
#include "coins/GuessBetPlacement.h"
#include "coins/GuessElement.h"
#include "coins/NeiyeGuessView.h"
#include "coins/PopGuessInputV.h"
#include "core/ViewGeometry.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/TextField.h"
#include "tests/coins/CoinsTestSupport.h"
#include "ui/BaseViewController.h"

namespace {

using coinstest::Json;

// Fixture for the stake pop-up. `show` puts one over `host`, and each stake it hands on is kept in
// `accepted` as "item:amount", so one string shows both the option and the number sent.
class PopGuessInputTest : public coinstest::CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        // The positions expected below follow from this size: a box 300 wide and 200 high is inset
        // by (320 - 300) / 2 = 10 and starts at (480 - 200) / 3, about 93.
        host = ui::View::create({0, 0, 320, 480});
        shell->window->addSubview(host);
    }
    // A pop-up over `host` for the open topic's first option (odds 1.85), with limits given.
    std::shared_ptr<PopGuessInputV> show(const std::string& least, const std::string& most) {
        Json topic = coinstest::openTopic();
        topic["mingold"] = least;
        topic["maxgold"] = most;
        const auto element = BaseObject::create<GuessElement>(topic);
        PopGuessInputV::popGuessHeadTitle("请输入金币数量", element, element->elementItems[0], host,
                                          [this](const std::shared_ptr<GuessItem>& item, const std::string& amount) {
                                              accepted.push_back(item->itemID + ":" + amount);
                                          });
        // The pop-up is picked up as the topmost subview of `host`. The cast gives null if
        // something else is on top, which callers test before they use it.
        return std::dynamic_pointer_cast<PopGuessInputV>(host->subviews().back());
    }

    std::shared_ptr<ui::View> host;
    std::vector<std::string> accepted;
};

// Needs no fixture, as hintText and expectedWin are static and work on strings and numbers alone.
TEST(PopGuessInputHintTest, TheHintTellsTheLimitsAndTheExpectedWin) {
    // An empty field shows the limits only, not a warning. Within the limits, which are inclusive,
    // the win is stake times odds with the fraction cut: 10 x 1.85 = 18.5 gives 18. "0050" is read
    // as 50, and 10 x 1e10 is held at 2147483647, the largest 32-bit int.
    const struct Case {
        const char* text;
        const char* odds;
        const char* hint;
    } cases[] = {
        {"", "1.85", "最少投注10,最多投注1000"},
        {"5", "1.85", "最少投注10,最多投注1000,未达到投注数"},
        {"2000", "1.85", "最少投注10,最多投注1000,超出最大投注数"},
        {"10", "1.85", "最少投注10,最多投注1000,预计猜中收入:18$"},
        {"1000", "1.85", "最少投注10,最多投注1000,预计猜中收入:1850$"},
        {"100", "2.3", "最少投注10,最多投注1000,预计猜中收入:230$"},
        {"10", "0.7", "最少投注10,最多投注1000,预计猜中收入:7$"},
        {"0050", "2", "最少投注10,最多投注1000,预计猜中收入:100$"},
        {"10", "1e10", "最少投注10,最多投注1000,预计猜中收入:2147483647$"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PopGuessInputV::hintText(c.text, "10", "1000", c.odds), c.hint) << c.text << " " << c.odds;
    // Doubles would give 229 for 100 x 2.3.
    EXPECT_EQ(PopGuessInputV::expectedWin(100, "2.3"), 230);
    // Keeps the example meaningful: 2.3 as a double lies just below 2.3, so the product is cut to
    // 229, while in single precision it rounds up to 230. If both gave the same number, the line
    // above could not tell them apart.
    EXPECT_EQ(static_cast<int>(100 * 2.3), 229);
}

TEST_F(PopGuessInputTest, TheBoxIsBuiltAndItsHintFollowsTheField) {
    const auto pop = show("10", "1000");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->popWidth, 300);
    // The pop-up puts two spaces before the title it is given.
    EXPECT_EQ(pop->titleLabel->text(), "  请输入金币数量");
    EXPECT_EQ(pop->hintLabel->text(), "最少投注10,最多投注1000");
    EXPECT_EQ(pop->popContentV()->frame(), (gfx::Rect{10, 93, 300, 200}));
    // The two buttons fill the width of 300: 10 + 135 + 10 + 135 + 10.
    EXPECT_EQ(pop->cancelButton->frame(), (gfx::Rect{10, 10, 135, 40}));
    EXPECT_EQ(pop->submitButton->frame(), (gfx::Rect{155, 10, 135, 40}));
    EXPECT_EQ(pop->inputField->keyboardType(), ui::KeyboardType::NumberPad);
    ASSERT_TRUE(pop->inputField->becomeFirstResponder());
    // Typed through the field's editing calls, so that the hint has to follow each change by
    // itself.
    pop->inputField->insertText("5");
    EXPECT_EQ(pop->hintLabel->text(), "最少投注10,最多投注1000,未达到投注数");
    pop->inputField->insertText("0");
    // 50 x 1.85 = 92.5, shown as 92.
    EXPECT_EQ(pop->hintLabel->text(), "最少投注10,最多投注1000,预计猜中收入:92$");
    pop->inputField->deleteBackward();
    pop->inputField->deleteBackward();
    // Emptied again, the field counts as untouched and not as a stake that is too low.
    EXPECT_EQ(pop->hintLabel->text(), "最少投注10,最多投注1000");
}

// Submits each text in a fresh pop-up and compares what is handed on, the toast and whether the
// pop-up stays.
TEST_F(PopGuessInputTest, OnlyAStakeWithinTheLimitsIsHandedOnAsTheNumberChecked) {
    // "0050" goes out as 50: the number that was compared with the limits is sent, not the typed
    // text. The rows with a lower limit of 0 show that a stake must also be above zero; an empty
    // field and "abc" are refused in the same way as "0".
    const struct Case {
        const char* least;
        const char* most;
        const char* text;
        const char* sent;   // "" when refused
        const char* toast;
    } cases[] = {
        {"10", "1000", "10", "90011:10", ""},
        {"10", "1000", "1000", "90011:1000", ""},
        {"10", "1000", "0050", "90011:50", ""},
        {"10", "1000", "9", "", "您投注的金币不足"},
        {"10", "1000", "1001", "", "您投注的金币太多了"},
        {"10", "1000", "", "", "您投注的金币不足"},
        {"0", "1000", "", "", "您投注的金币不足"},
        {"0", "1000", "0", "", "您投注的金币不足"},
        {"0", "1000", "abc", "", "您投注的金币不足"},
    };
    for (const auto& c : cases) {
        // The list is shared by all rounds, so an earlier stake would otherwise be taken for this
        // round's.
        accepted.clear();
        const auto pop = show(c.least, c.most);
        pop->inputField->setText(c.text);
        pop->submitEvent();
        EXPECT_EQ(accepted, std::string(c.sent).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sent})
            << c.text;
        EXPECT_EQ(toast(), c.toast) << c.text;
        // An accepted stake closes the pop-up; a refused one keeps it.
        qvtest::advance(5);
        EXPECT_EQ(pop->superview() != nullptr, std::string(c.sent).empty()) << c.text;
        // After an accepted stake the pop-up must also have let go of its handler, so the same bet
        // cannot be handed on again through it. A refused one may keep it for the next try.
        EXPECT_FALSE(pop->popBlock != nullptr && !std::string(c.sent).empty()) << c.text;
        // Takes a refused pop-up off `host`. For an accepted one this is a second close, which has
        // to do nothing.
        pop->cancelEvent();
        qvtest::advance(1);
    }
}

// Follows the box from its resting place up above the keyboard and back, then removes it.
TEST_F(PopGuessInputTest, TheBoxStaysAboveTheKeyboardAndABackgroundTapOnlyHidesIt) {
    const auto pop = show("10", "1000");
    ASSERT_TRUE(pop->inputField->becomeFirstResponder());
    qvtest::advance(0.5);
    // Host 480 high, keyboard 216, button 40: the button's top (93 + 150) goes up to 224.
    EXPECT_EQ(::top(*pop->popContentV()), 74);
    // The button is nested inside the box, so its position is converted to the host's coordinates.
    // It needs to rise from 243 to 224, which is 19 and moves the box from 93 to 74; the button's
    // lower edge then meets the keyboard at 264.
    const gfx::Rect button = pop->submitButton->convertRectToView(pop->submitButton->bounds(), host);
    EXPECT_EQ(button.origin.y, 480 - 216 - 40);
    // The point lies outside the box, whose left edge is at 10.
    shell->window->tap(gfx::Point{5, 5});
    qvtest::advance(0.5);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    // The box returns to a third of the free height, here without cutting the fraction: 93.33.
    EXPECT_DOUBLE_EQ(::top(*pop->popContentV()), (480 - 200) / 3.0);
    EXPECT_EQ(pop->superview(), host);
    pop->cancelEvent();
    qvtest::advance(1);
    EXPECT_EQ(pop->superview(), nullptr);
}

// Runs placeGuessBet from the pop-up to the posted bet and its answer. Only the answer with `data`
// changes the balance; the others leave it at 1000 and differ in the toast alone.
TEST_F(PopGuessInputTest, AnOwnersBetIsPostedAndItsAnswerShown) {
    // A dictionary's `info` is shown as it is, whether the bet was placed or refused. A list or a
    // status of 500 gives the general failure text.
    struct Case {
        const char* name;
        qvtest::Reply reply;
        const char* toast;
        const char* balance;
    } cases[] = {
        {"placed",
         qvtest::Reply::json(Json{{"info", "投注成功"},
                                  {"data", {{"user_gold", "900"}, {"title", "今晚焦点战谁能取胜？"}, {"gold", "500"}, {"num", "8"},
                                            {"items", coinstest::openTopic()["items"]}}}}
                                 .dump()),
         "投注成功", "900"},
        {"refused", qvtest::Reply::json(Json{{"info", "您的金币不足"}}.dump()), "您的金币不足", "1000"},
        {"not a dictionary", qvtest::Reply::json("[]"), "请求失败", "1000"},
        {"server error", qvtest::Reply::text("oops", 500), "请求失败", "1000"},
    };
    for (const auto& c : cases) {
        // Copied so that the route's lambda owns its answer and does not refer to the loop's row.
        const auto reply = c.reply;
        plain.route("POST", "/guess/ajax/guessOrderSave.php", [reply](const auto&) { return reply; });
        auto owner = ui::ViewController::create<BaseViewController>();
        push(owner);
        // Built anew in each round, so the balance starts at 1000 again after the round that
        // lowered it to 900.
        auto view = NeiyeGuessView::create({0, 0, 320, 400});
        view->creatViewWithDicData(coinstest::guessReply(true), nullptr);
        const auto element = view->elements()[0];
        placeGuessBet(*owner, view->userInfo(), element->elementItems[0], element, view);
        // The pop-up is placed on the navigation controller's view, not on the owner's, so it is
        // looked for there.
        const auto pop = std::dynamic_pointer_cast<PopGuessInputV>(shell->rootNAVC->view()->subviews().back());
        ASSERT_TRUE(pop) << c.name;
        EXPECT_EQ(pop->titleLabel->text(), "  请输入金币数量(当前可用金币1000)");
        // The request count runs on over the rounds, so each round compares with its own starting
        // value.
        const std::size_t before = requestsFor("/guess/ajax/guessOrderSave.php");
        pop->inputField->setText("0100");
        pop->submitEvent();
        ASSERT_TRUE(qvtest::runUntil([&] { return toast() == c.toast; })) << c.name << ": " << toast();
        ASSERT_EQ(requestsFor("/guess/ajax/guessOrderSave.php"), before + 1);
        const auto request = plain.lastRequest("/guess/ajax/guessOrderSave.php");
        // The bet names the option and its topic, and the typed "0100" goes out as 100.
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"act", "add"}, {"answer_id", "90011"}, {"guess_id", "9001"}, {"credit", "100"}})
            EXPECT_EQ(request->param(key), value) << c.name << " " << key;
        // Read from the same user info that was passed to placeGuessBet: a placed bet writes the
        // answer's `user_gold` into it.
        EXPECT_EQ(view->userInfo()->infoGold, c.balance) << c.name;
        shell->rootNAVC->popViewControllerAnimated(false);
        // The last two rounds wait for the same text, so a toast left over from the round before
        // would end the wait too early.
        qvtest::advance(5);
    }
    // Without a balance the title asks plainly.
    auto owner = ui::ViewController::create<BaseViewController>();
    push(owner);
    const auto element = BaseObject::create<GuessElement>(coinstest::openTopic());
    // Both the user info and the view may be null: the pop-up still opens, and the title leaves
    // out the part with the balance.
    placeGuessBet(*owner, nullptr, element->elementItems[0], element, nullptr);
    const auto pop = std::dynamic_pointer_cast<PopGuessInputV>(shell->rootNAVC->view()->subviews().back());
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->titleLabel->text(), "  请输入金币数量");
}

}  // namespace
