// My coins: the task flags, the header before and after a claim, the claim flow and its
// refusals, the points-mall row last, and the mall page it opens.

#include "coins/CoinInfoCell.h"
#include "coins/CoinItem.h"
#include "coins/UserCoinViewController.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/table/TableView.h"
#include "tests/coins/CoinsTestSupport.h"
#include "ui/QVLabel.h"
#include "web/SubWebViewController.h"

namespace {

using coinstest::Json;

// Builds one task as the server sends it. The counts are Json rather than strings so that a case
// can pass text, a number or null for the same field; the title is the name followed by 任务.
Json task(const std::string& name, const std::string& status, const std::string& enable, const Json& completed = "1",
          const Json& number = "1", const Json& gold = "10") {
    return {{"name", name}, {"title", name + "任务"}, {"status", status}, {"enable", enable},
            {"completed", completed}, {"number", number}, {"gold", gold}};
}

// Both routes dump their member when the request arrives, not when SetUp registers them. A test
// therefore changes the server's answer by assigning info before open(), or claim before the
// button is pressed.
class UserCoinTest : public coinstest::CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        plain.route("GET", "/guess/ajax/encourageInfo.php", [this](const auto&) { return qvtest::Reply::json(info.dump()); });
        plain.route("POST", "/guess/ajax/doEncourage.php", [this](const auto&) { return qvtest::Reply::json(claim.dump()); });
    }
    // The page comes out of the registry by name and is returned once its load is answered. loads
    // is the total of answers for that address since the test began, not the number for this page,
    // so a second open() in the same test passes 2.
    std::shared_ptr<UserCoinViewController> open(std::size_t loads = 1) {
        auto page = std::dynamic_pointer_cast<UserCoinViewController>(
            ui::ControllerRegistry::shared().create("UserCoinViewController"));
        push(page);
        waitForAnswers("/guess/ajax/encourageInfo.php", loads);
        return page;
    }
    // The cast gives null when the row holds another kind of cell, so tests read the mall row
    // straight from the table instead.
    std::shared_ptr<CoinInfoCell> cellAt(UserCoinViewController& page, long row) {
        return std::dynamic_pointer_cast<CoinInfoCell>(page._tableV->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    // One task for each state a row can show: claimable (未领 and enabled), unfinished (未领 but
    // disabled, 2.7 of 5) and already claimed (已领).
    Json info = {{"userinfo", coinstest::userLine(true)},
                 {"tasks", Json::array({task("daily_sign", "未领", "enable"), task("bet_once", "未领", "disable", "2.7", "5"),
                                        task("share_match", "已领", "enable")})}};
    // usergold is the balance after the claim: the 1000 of the loaded header plus the 10 gold of
    // daily_sign.
    Json claim = {{"status", "success"}, {"info", "领取成功"}, {"usergold", "1010"}};
};

// The status flag is true for 未领, a reward still to be claimed, and false for 已领. The enable flag
// needs the exact lower-case word, so "ENABLE" gives false. Counts may arrive as text or numbers;
// null and the non-numeric "x" both read as 0.
TEST(CoinItemTest, FlagsAndCountsFromATask) {
    const struct Case {
        Json dic;
        bool status, enable;
        float completed;
        int gold;
    } cases[] = {
        {task("a", "未领", "enable", "1", "1", "10"), true, true, 1, 10},
        {task("b", "已领", "enable", 2.7, "5", 20), false, true, 2.7f, 20},
        {task("c", "未领", "ENABLE", nullptr, "1", "x"), true, false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto item = BaseObject::create<CoinItem>(c.dic);
        EXPECT_EQ(item->itemStatus, c.status) << c.dic.dump();
        EXPECT_EQ(item->itemEnable, c.enable) << c.dic.dump();
        EXPECT_FLOAT_EQ(item->itemCompleted, c.completed) << c.dic.dump();
        EXPECT_EQ(item->itemGold, c.gold) << c.dic.dump();
    }
}

// Fractions are cut off, not rounded: 2.7 of 5 shows as 2/5. Values outside the int range stop at
// its limits, so 1e10 shows as 2147483647 and -1e10 as -2147483648; a bare float-to-int cast of
// such values is undefined in C++.
TEST(CoinInfoCellTest, TheProgressOfAnUnfinishedTaskInWholeNumbers) {
    const struct Case {
        Json completed, number;
        const char* progress;
    } cases[] = {
        {"2.7", "5", "未完成(2/5)"},
        {"1e10", "-1e10", "未完成(2147483647/-2147483648)"},
    };
    for (const auto& c : cases) {
        const auto cell = QVTableViewCell::create<CoinInfoCell>(ui::TableViewCellStyle::Default, CoinInfoCell::kReuseIdentifier);
        // The task has to be "disable" here, because an enabled unclaimed one hides the progress
        // label and shows the claim button.
        cell->creatCellContentWithCoinItem(*BaseObject::create<CoinItem>(task("t", "未领", "disable", c.completed, c.number)));
        EXPECT_EQ(cell->cellProgress->text(), c.progress) << c.completed.dump();
    }
}

TEST_F(UserCoinTest, TheHeaderTasksAndMallRowAfterLoading) {
    const auto page = open();
    EXPECT_EQ(page->title(), "我的金币");
    EXPECT_EQ(page->_userName->text(), "球迷小王\n金币:1000");
    // Three tasks from info plus the mall row, which puts the mall at index 3.
    ASSERT_EQ(page->_tableV->numberOfRowsInSection(0), 4);
    const auto claimable = cellAt(*page, 0);
    ASSERT_TRUE(claimable);
    EXPECT_EQ(claimable->cellTitle->text(), "daily_sign任务");
    EXPECT_EQ(claimable->cellCoinNum->text(), "+10");
    EXPECT_FALSE(claimable->cellAlipayBtn->isHidden());
    EXPECT_EQ(claimable->cellAlipayBtn->currentTitle(), "领取");
    EXPECT_TRUE(claimable->cellProgress->isHidden());
    const auto unfinished = cellAt(*page, 1);
    EXPECT_TRUE(unfinished->cellAlipayBtn->isHidden());
    EXPECT_EQ(unfinished->cellProgress->text(), "未完成(2/5)");
    const auto claimed = cellAt(*page, 2);
    EXPECT_TRUE(claimed->cellAlipayBtn->isSelected());
    EXPECT_EQ(claimed->cellAlipayBtn->currentTitle(), "已领取");
    const auto mall = page->_tableV->cellForRowAtIndexPath(ui::IndexPath::forRow(3, 0));
    EXPECT_EQ(mall->textLabel()->text(), "积分商城");
    EXPECT_EQ(page->_tableV->rectForRowAtIndexPath(ui::IndexPath::forRow(3, 0)).size.height, 40);
    coinstest::renderPicture(shell->window, "user-coins.png");
    // The mall row opens the points mall's page.
    page->tableViewDidSelectRowAtIndexPath(*page->_tableV, ui::IndexPath::forRow(3, 0));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<SubWebViewController>(top()));
}

// The tap goes through the window, so it also checks that the button can be reached on screen. The
// request must carry the task's name, not its displayed title.
TEST_F(UserCoinTest, AClaimUpdatesTheBalanceAndTheTask) {
    const auto page = open();
    shell->window->tap(cellAt(*page, 0)->cellAlipayBtn);
    waitForAnswers("/guess/ajax/doEncourage.php", 1);
    EXPECT_EQ(lastRequestFor("/guess/ajax/doEncourage.php").param("name"), "daily_sign");
    EXPECT_EQ(shownToast(), "领取成功");
    // The claim writes the balance without the colon that the loaded header puts after 金币, so this
    // text also shows that the header was rewritten.
    EXPECT_EQ(page->_userName->text(), "球迷小王\n金币1010");
    EXPECT_TRUE(cellAt(*page, 0)->cellAlipayBtn->isSelected());
    // A claimed task sends nothing.
    qvtest::advance(4);
    shell->window->tap(cellAt(*page, 0)->cellAlipayBtn);
    // Settling first gives a wrongly sent request time to reach the server before the count is
    // checked.
    settle();
    EXPECT_EQ(shownToast(), "你已领取过了");
    EXPECT_EQ(requestsFor("/guess/ajax/doEncourage.php"), 1u);
}

// A refusal in a dictionary shows the server's own info text, while an answer that is no
// dictionary shows the general 请求失败. Neither selects the button nor changes the balance, which is
// why one page and one row serve both cases.
TEST_F(UserCoinTest, RefusedAndUnreadableClaimsLeaveTheTask) {
    info["tasks"] = Json::array({task("daily_sign", "未领", "enable")});
    const auto page = open();
    const struct Case {
        Json reply;
        std::string toast;
    } cases[] = {
        {{{"status", "fail"}, {"info", "奖励已领取"}}, "奖励已领取"},
        {Json::array({1}), "请求失败"},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        claim = c.reply;
        qvtest::advance(4);
        page->btnAlipayEvent(*cellAt(*page, 0)->cellAlipayBtn);
        // The count runs on across the cases; waiting for 1 again on the second turn would be met
        // by the first answer.
        waitForAnswers("/guess/ajax/doEncourage.php", ++sent);
        EXPECT_EQ(shownToast(), c.toast);
        EXPECT_FALSE(cellAt(*page, 0)->cellAlipayBtn->isSelected());
        EXPECT_EQ(page->_userName->text(), "球迷小王\n金币:1000");
    }
}

// A dictionary without tasks still counts as a loaded page and shows the mall row alone. An answer
// that is no dictionary counts as a failed load: no rows at all, not even the mall, and a toast.
TEST_F(UserCoinTest, TheMallRowStaysLastWithoutTasksAndAFailedLoadSaysSo) {
    info.erase("tasks");
    auto page = open();
    ASSERT_EQ(page->_tableV->numberOfRowsInSection(0), 1);
    EXPECT_EQ(page->_tableV->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))->textLabel()->text(), "积分商城");
    shell->rootNAVC->popViewControllerAnimated(false);
    info = Json::array();
    page = open(2);
    EXPECT_EQ(page->_tableV->numberOfRowsInSection(0), 0);
    EXPECT_EQ(shownToast(), "请求失败");
}

}  // namespace
