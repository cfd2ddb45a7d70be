/*
 * Opens the user centre in a shell window, as the signed-in owner or as a visitor to user 20231,
 * and checks what the page shows and which requests it makes. The fixture signs in and routes
 * profile and coin replies that depend on usercode: without it the owner's values come back, with
 * it the visited user's. Tests push a page, call settleLoads(), then read the header or the
 * request log. A route set again inside a test replaces the fixture's, which is how failures,
 * changed follow states and late replies are produced.
 */
#include "account/QVUserCenterHeaderView.h"
#include "account/QVUserCenterViewController.h"
#include "account/QVUserEditViewController.h"
#include "account/QVUserInfo.h"
#include "account/QVUserViewController.h"
#include "coins/QVUserMoney.h"
#include "coins/UserCoinViewController.h"
#include "comments/QVUserFansViewController.h"
#include "comments/QVUserFocusViewController.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using qvtest::Reply;

// The counts are numbers here and texts in the visitor's record below, so headers are filled from
// both shapes.
const fnd::Json kOwner{{"userid", "10001"}, {"username", "球迷小王"}, {"follownum", 12}, {"fansnum", 8},
                       {"regtime", "2024-03-02"}, {"platform", "mobile"}};

fnd::Json visitor(bool follows) {
    return {{"userid", "20231"},  {"username", "球友阿杰"}, {"platform", "mobile"}, {"follownum", "5"},
            {"fansnum", follows ? "22" : "21"}, {"isfollow", follows}, {"regtime", "2023-08-19"}};
}

class UserCentreTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        accounttest::signInCookies("球迷小王");
        answerMember([](const auto& request) {
            return request.param("usercode").empty() ? kOwner : visitor(false);
        });
        plain.route("GET", "/guess/ajax/userMoney.php", [](const auto& request) {
            return Reply::json(fnd::Json{{"gold", request.param("usercode").empty() ? "1280" : "560"},
                                         {"gold_rank", request.param("usercode").empty() ? "36" : "102"}}
                                   .dump());
        });
    }
    // The record is computed when a request comes in, not when the route is set, so a test can
    // change captured state between two fetches and the next reply shows it.
    void answerMember(std::function<fnd::Json(const qvtest::ReceivedRequest&)> record) {
        plain.route("GET", "/usercenter/member_info.php",
                    [record](const auto& request) { return Reply::json(record(request).dump()); });
    }
    // The order matters: transfers end first, then the main loop runs what they left queued, and
    // the window is laid out last, with the new contents.
    void settleLoads() {
        qvtest::waitForLoadsToEnd();
        fnd::RunLoop::main().runUntilIdle();
        shell->window->layoutIfNeeded();
    }
    std::vector<std::string> titles(const std::shared_ptr<QVUserViewController>& page) {
        std::vector<std::string> shown;
        for (const auto& child : page->userCenterVC()->viewControllers()) shown.push_back(child->title());
        return shown;
    }
    // Path and usercode joined by a question mark, in order of arrival: an owner's entry ends in
    // the bare mark, a visitor's in ?20231. Traffic outside the two prefixes, such as page
    // statistics, is left out so that whole lists can be compared.
    std::vector<std::string> requestPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : plain.requests())
            if (request.path.rfind("/usercenter/", 0) == 0 || request.path.rfind("/guess/", 0) == 0)
                paths.push_back(request.path + "?" + request.param("usercode"));
        return paths;
    }
    // The filter text occurs in both 个人中心- and 他人中心-, so the owner's and the visitor's page views
    // pass while statistics under other names are ignored.
    std::vector<std::string> pageViews() const {
        std::vector<std::string> names;
        for (const auto& request : plain.requests())
            if (request.path == "/api/statis/add" && request.param("name").find("中心-") != std::string::npos)
                names.push_back(request.param("name"));
        return names;
    }
    static std::string shownName(const std::shared_ptr<QVUserViewController>& page) {
        return page->centerHeaderView()->userNameLabel()->text();
    }
};

// Title, tabs and the missing follow button are checked before the loads settle: they follow from
// the page being the owner's, not from a reply.
TEST_F(UserCentreTest, OwnersPage) {
    auto page = ui::ViewController::create<QVUserViewController>();
    push(page);
    EXPECT_TRUE(page->isOwner());
    EXPECT_EQ(page->title(), "个人中心");
    EXPECT_EQ(page->navigationItem().rightBarButtonItem()->title(), "编辑");
    EXPECT_EQ(titles(page), (std::vector<std::string>{"消息", "评论", "热门", "回复", "论坛"}));
    EXPECT_FALSE(page->centerHeaderView()->focusActionButton());
    settleLoads();
    EXPECT_EQ(shownName(page), "球迷小王");
    EXPECT_EQ(page->centerHeaderView()->userMoney()->gold, "1280");
    const auto paths = requestPaths();
    // The profile must be fetched exactly once, while the coin record may be asked for more than
    // once.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/usercenter/member_info.php?"), 1);
    EXPECT_GE(std::count(paths.begin(), paths.end(), "/guess/ajax/userMoney.php?"), 1);
    EXPECT_EQ(pageViews(), std::vector<std::string>{"个人中心-消息"});
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "centre-owner.png"));

    // The test moves the selection and then reports it itself. Index 2 is 热门, counting 消息 as 0,
    // and the list below shows that the two calls together record one page view.
    page->userCenterVC()->setSelectedIndex(2, false);
    page->userCenterVC()->didSelectIndex(2);
    settleLoads();
    EXPECT_EQ(pageViews(), (std::vector<std::string>{"个人中心-消息", "个人中心-热门"}));

    // Coins and ranking open pages on the owner's centre.
    accounttest::tap(page->centerHeaderView()->coinButton());
    settle();
    const auto coins = std::dynamic_pointer_cast<UserCoinViewController>(top());
    ASSERT_TRUE(coins);
    EXPECT_TRUE(coins->barExit);
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    page->clickUserEditAction();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVUserEditViewController>(top()));
}

TEST_F(UserCentreTest, OwnersPageAtNight) {
    ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT");
    auto page = ui::ViewController::create<QVUserViewController>();
    push(page);
    settleLoads();
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "centre-owner-night.png"));
}

// The two routes share follows and act as a small server: a follow request sets it, another type
// clears it, and later profile replies report it. The button therefore has to go from 关注 to 已关注 on
// the first tap and back on the second.
TEST_F(UserCentreTest, VisitorsPageFollowsAndUnfollows) {
    bool follows = false;
    answerMember([&follows](const auto& request) { return request.param("usercode").empty() ? kOwner : visitor(follows); });
    plain.route("GET", "/usercenter/follow.php", [&follows](const auto& request) {
        follows = request.param("type") == "follow";
        return Reply::json(R"({"status":"success","info":"ok"})");
    });
    std::vector<std::string> announced;
    // The notification has to carry a shared QVUserInfo as its object, as any_cast throws on
    // another type. The collected names later show that one profile load announces itself once.
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, QVAccount::kQVUserDidFetchUserInfo, [&announced](const fnd::Notification& note) {
            announced.push_back(std::any_cast<std::shared_ptr<QVUserInfo>>(note.object)->username);
        });
    auto page = QVUserViewController::initWithUserId("20231", "mobile", false);
    push(page);
    EXPECT_EQ(titles(page), (std::vector<std::string>{"个人资料", "最新评论", "热门评论", "论坛主题"}));
    settleLoads();
    EXPECT_EQ(shownName(page), "球友阿杰");
    EXPECT_EQ(page->centerHeaderView()->userMoney()->gold, "560");
    // The coin record is asked after the profile, with the profile's own id and platform.
    EXPECT_EQ(requestPaths(), (std::vector<std::string>{"/usercenter/member_info.php?20231",
                                                        "/guess/ajax/userMoney.php?20231"}));
    EXPECT_EQ(announced, std::vector<std::string>{"球友阿杰"});
    EXPECT_EQ(page->centerHeaderView()->focusActionButton()->currentTitle(), "关注");
    EXPECT_EQ(pageViews(), std::vector<std::string>{"他人中心-个人资料"});
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "centre-visitor.png"));

    accounttest::tap(page->centerHeaderView()->focusActionButton());
    settleLoads();
    EXPECT_EQ(plain.lastRequest("/usercenter/follow.php")->param("type"), "follow");
    EXPECT_EQ(plain.lastRequest("/usercenter/follow.php")->param("usercode"), "20231");
    EXPECT_EQ(plain.lastRequest("/usercenter/follow.php")->param("platform"), "mobile");
    EXPECT_EQ(page->centerHeaderView()->focusActionButton()->currentTitle(), "已关注");
    accounttest::tap(page->centerHeaderView()->focusActionButton());
    settleLoads();
    EXPECT_EQ(plain.lastRequest("/usercenter/follow.php")->param("type"), "unfollow");
    EXPECT_EQ(page->centerHeaderView()->focusActionButton()->currentTitle(), "关注");

    // Coins and ranking do nothing here; follows and fans open the user's lists.
    const auto depthBefore = depth();
    accounttest::tap(page->centerHeaderView()->coinButton());
    accounttest::tap(page->centerHeaderView()->rankButton());
    settle();
    // An unchanged depth shows that neither tap pushed a page.
    EXPECT_EQ(depth(), depthBefore);
    accounttest::tap(page->centerHeaderView()->fansButton());
    settle();
    const auto fans = std::dynamic_pointer_cast<QVUserFansViewController>(top());
    ASSERT_TRUE(fans);
    EXPECT_EQ(fans->userId(), "20231");
    EXPECT_EQ(fans->platform(), "mobile");
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

// A 500 must produce a toast, whose wording is left open here, and the button must still read 关注
// once the load has ended.
TEST_F(UserCentreTest, AFailedFollowToastsAndKeepsTheHeader) {
    plain.route("GET", "/usercenter/follow.php", [](const auto&) { return Reply::json("{}", 500); });
    auto page = QVUserViewController::initWithUserId("20231", "mobile", false);
    push(page);
    settleLoads();
    accounttest::tap(page->centerHeaderView()->focusActionButton());
    settleLoads();
    EXPECT_NE(toast(), "");
    EXPECT_EQ(page->centerHeaderView()->focusActionButton()->currentTitle(), "关注");
}

// Both pages are loaded when the change is announced. The profile is altered in place and the
// notification carries no object, so the owner's page has to look at the account again, while the
// visitor's page has to leave its header alone.
TEST_F(UserCentreTest, ChangedProfileReachesOnlyTheOwnersHeader) {
    auto owner = ui::ViewController::create<QVUserViewController>();
    auto other = QVUserViewController::initWithUserId("20231", "mobile", false);
    push(owner);
    push(other);
    settleLoads();
    QVAccount::sharedInstance().userInfo()->username = "球迷大王";
    fnd::NotificationCenter::defaultCenter().post(QVAccount::kQVUserDidChangeUserInfo);
    // Nothing runs the loop between the post and this check, so the header has to be updated
    // within post() itself.
    EXPECT_EQ(shownName(owner), "球迷大王");
    EXPECT_EQ(shownName(other), "球友阿杰");
    // Following from the visitor's page still follows that user.
    plain.route("GET", "/usercenter/follow.php", [](const auto&) { return Reply::json(R"({"status":"success"})"); });
    accounttest::tap(other->centerHeaderView()->focusActionButton());
    settleLoads();
    EXPECT_EQ(plain.lastRequest("/usercenter/follow.php")->param("usercode"), "20231");
}

// A JSON array is well formed but is no record, so the header stays without user info. The coin
// request waits for a profile and must therefore not be made at all.
TEST_F(UserCentreTest, AFailedFetchLeavesTheHeader) {
    answerMember([](const auto&) { return fnd::Json::array(); });
    auto page = QVUserViewController::initWithUserId("20231", "mobile", false);
    push(page);
    settleLoads();
    EXPECT_FALSE(page->centerHeaderView()->userInfo());
    EXPECT_FALSE(page->centerHeaderView()->userMoney());
    EXPECT_FALSE(plain.lastRequest("/guess/ajax/userMoney.php"));
}

TEST_F(UserCentreTest, ForumFirstAndLateReplies) {
    for (const bool owner : {true, false}) {
        auto page = owner ? ui::ViewController::create<QVUserViewController>()
                          : QVUserViewController::initWithUserId("20231", "bbs", false);
        // The tab is chosen on pages that are not pushed, so the choice can't depend on the page
        // having appeared. The owner's page calls the tab 论坛, the visitor's 论坛主题.
        page->forumPriorityDisplay();
        const auto& container = page->userCenterVC();
        EXPECT_EQ(container->selectedViewController()->title(), owner ? "论坛" : "论坛主题");
    }
    // The member's answer is held until the page has gone.
    const auto gate = std::make_shared<qvtest::ReplyGate>();
    // The handler shares ownership of the gate, so the gate lives as long as the route holds it.
    plain.route("GET", "/usercenter/member_info.php",
                [gate](const auto&) { return gate->pass(Reply::json(visitor(false).dump())); });
    const auto coinRequests = [this] {
        const auto paths = requestPaths();
        return std::count(paths.begin(), paths.end(), "/guess/ajax/userMoney.php?20231");
    };
    const auto before = coinRequests();
    auto page = QVUserViewController::initWithUserId("20231", "mobile", false);
    push(page);
    const std::weak_ptr<QVUserViewController> weak = page;
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    // Drops the test's own reference after the navigation stack has let go of the page. If the
    // weak pointer were still set, something such as the pending profile request would be holding
    // the page.
    page.reset();
    EXPECT_TRUE(weak.expired());
    // The profile arrives now, with no page left to receive it. A coin request is what a living
    // page would send next, so an unchanged count shows that the reply led to nothing.
    gate->open();
    settleLoads();
    EXPECT_EQ(coinRequests(), before);
}

}  // namespace
