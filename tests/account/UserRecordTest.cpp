/*
 * Tests the user record, the profile page that shows it and the top bar with its back button. The
 * first two tests turn JSON into a QVUserInfo and take it through an archive file. The page tests
 * need no server reply: announce() posts a finished profile as a notification, and rows() reads
 * the table back through its data source methods. The last test taps the bar's button with a
 * delegate that answers, one that doesn't, and none.
 */
#include "account/CustomTopView.h"
#include "account/QVUserInfo.h"
#include "account/QVUserInfoViewController.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableViewCell.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Flags may arrive as booleans, numbers or texts, and counts as numbers or texts. isauth is kept
// as text, so 1 becomes "1" and "true" stays "true"; isAuthenticated() accepts both and refuses
// "0" and the empty text of a missing member. A null reads like a missing member.
TEST(UserRecordTest, ReadsRepliesOfEveryShape) {
    const struct {
        const char* name;
        fnd::Json reply;
        std::string follownum, isauth, city;
        bool isfollow, change, authenticated;
    } cases[] = {
        {"numbers and flags as booleans",
         {{"follownum", 12}, {"isfollow", true}, {"change", true}, {"isauth", 1}, {"city", "北京"}},
         "12", "1", "北京", true, true, true},
        {"texts and flags as texts",
         {{"follownum", "7"}, {"isfollow", "1"}, {"change", "0"}, {"isauth", "0"}},
         "7", "0", "", true, false, false},
        {"flags as numbers", {{"isfollow", 0}, {"change", 1}, {"isauth", "true"}}, "", "true", "", false, true, true},
        {"nulls and missing members", {{"follownum", nullptr}, {"city", nullptr}}, "", "", "", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = QVUserInfo::fromDictionary(c.reply);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->follownum, c.follownum);
        EXPECT_EQ(record->isauth, c.isauth);
        EXPECT_EQ(record->city, c.city);
        EXPECT_EQ(record->isfollow, c.isfollow);
        EXPECT_EQ(record->change, c.change);
        EXPECT_EQ(record->isAuthenticated(), c.authenticated);
    }
    // A reply that isn't a dictionary gives no record, rather than an empty one.
    EXPECT_FALSE(QVUserInfo::fromDictionary(fnd::Json::array()));
    EXPECT_FALSE(QVUserInfo::fromDictionary("text"));
}

TEST(UserRecordTest, ArchiveKeepsEveryMember) {
    // Sets 22 members, none of them empty or false, so a member lost on the way can't pass for a
    // default.
    const fnd::Json reply{{"uid", "1"},        {"userid", "10001"},  {"username", "球迷小王"}, {"logo", "http://a/b.png"},
                          {"platform", "mobile"}, {"regtime", "2024"}, {"lasttime", "2026"},   {"follownum", "3"},
                          {"fansnum", "4"},    {"fansincre", "1"},   {"isfollow", true},      {"isauth", "1"},
                          {"authinfo", "作者"}, {"authop", "op"},    {"authtime", "t"},       {"gender", "女"},
                          {"city", "杭州"},    {"birthday", "1990-01-02"}, {"phone", "138"}, {"change", true},
                          {"title", "标题"},   {"appName", "app"}};
    const auto record = QVUserInfo::fromDictionary(reply);
    ASSERT_TRUE(record);
    const auto path = qvtest::appHome() / "user.archive";
    ASSERT_TRUE(fnd::KeyedArchive::archiveObjectToFile(*record, "user", path));
    const auto back = fnd::KeyedArchive::unarchiveObjectFromFile<QVUserInfo>(path, "user");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->encode(), record->encode());
    // Comparing the two encodings alone would miss a member that encode() leaves out both times;
    // the count of 22 catches that.
    EXPECT_EQ(back->encode().size(), reply.size());
}

class UserInfoPageTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        push(page);
    }
    static void announce(const fnd::Json& reply) {
        fnd::Notification note;
        note.name = QVAccount::kQVUserDidFetchUserInfo;
        note.object = QVUserInfo::fromDictionary(reply);
        fnd::NotificationCenter::defaultCenter().post(std::move(note));
    }
    // Goes straight to the data source for section 0, so the result doesn't depend on which cells
    // are on screen.
    std::vector<std::pair<std::string, std::string>> rows() {
        std::vector<std::pair<std::string, std::string>> shown;
        auto& table = *page->tableView();
        for (long row = 0; row < page->tableViewNumberOfRowsInSection(table, 0); ++row) {
            const auto cell = page->tableViewCellForRowAtIndexPath(table, {0, row});
            shown.emplace_back(cell->textLabel()->text(), cell->detailTextLabel()->text());
        }
        return shown;
    }

    std::shared_ptr<QVUserInfoViewController> page = ui::TableViewController::create<QVUserInfoViewController>();
};

// A profile is shown if its userid matches the page's, so 10001 and the record without a userid
// leave the rows as they were. A matching one replaces the whole record instead of merging: after
// the reply with just 上海, 性别 is empty and 是否认证 falls back to 未认证.
TEST_F(UserInfoPageTest, ShowsItsUsersLatestFetchedProfile) {
    page->setUserId(std::string("20231"));
    EXPECT_TRUE(rows().empty());
    announce({{"userid", "20231"}, {"gender", "男"}, {"city", "北京"}, {"birthday", "1990-06-18"}, {"isauth", "1"}});
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const Rows visited{{"性别：", "男"}, {"城市：", "北京"}, {"出生年月：", "1990-06-18"}, {"是否认证：", "已认证"}};
    EXPECT_EQ(rows(), visited);
    // The signed-in user's own profile, fetched last, is not this page's user's.
    announce({{"userid", "10001"}, {"username", "球迷小王"}, {"gender", "女"}});
    announce({{"username", "另一位"}});
    EXPECT_EQ(rows(), visited);
    announce({{"userid", "20231"}, {"city", "上海"}});
    EXPECT_EQ(rows(), (Rows{{"性别：", ""}, {"城市：", "上海"}, {"出生年月：", ""}, {"是否认证：", "未认证"}}));
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "user-info.png"));
}

TEST_F(UserInfoPageTest, StopsObservingWhenReleased) {
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Taken with the fixture's own page already pushed, hence the later comparison with this
    // number and not with zero.
    const std::size_t without = center.observerCount();
    auto another = ui::TableViewController::create<QVUserInfoViewController>();
    push(another);
    EXPECT_GT(center.observerCount(), without);
    std::weak_ptr<QVUserInfoViewController> weak = another;
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    another.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(center.observerCount(), without);
    // Posting once more shows that no callback into the released page is left behind.
    announce({{"gender", "男"}});
}

// Gives the same answer whichever operation it is asked about and counts taps, so a tap must leave
// the count at 0 when answers is false.
class BackReceiver : public CustomTopViewDelegate {
public:
    explicit BackReceiver(bool answers) : answers_(answers) {}
    bool responds(Op) const override { return answers_; }
    void didSelectBackButton() override { ++taps; }
    int taps = 0;

private:
    bool answers_;
};

TEST(CustomTopViewTest, BackButtonTellsADelegateThatAnswers) {
    auto bar = CustomTopView::create({0, 0, 375, 64});
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->backButton()->frame(), (gfx::Rect{10, 33, 22, 20}));
    // In a bar 375 wide, a title 100 wide is centred at (375 - 100) / 2 = 137.5.
    EXPECT_EQ(bar->titleLabel()->frame(), (gfx::Rect{137.5, 27, 100, 30}));
    EXPECT_EQ(bar->titleLabel()->text(), "选择城市");
    for (const bool answers : {true, false}) {
        auto receiver = std::make_shared<BackReceiver>(answers);
        bar->setDelegate(receiver);
        accounttest::tap(bar->backButton());
        EXPECT_EQ(receiver->taps, answers ? 1 : 0);
    }
    // With no delegate left, the tap just has to return.
    bar->setDelegate({});
    accounttest::tap(bar->backButton());
}

}  // namespace
