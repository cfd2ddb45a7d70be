/*
 * Exercises the message centre without pages: signing in with its server, fetching the summary,
 * taking pushed messages, remembering read ones and working out whether the unread dot is on.
 * Tests change the canned replies or the followed teams, call the centre, wait until servers, main
 * loop and the centre's queue are idle, and then read its state. The centre, the account and the
 * team list are shared objects, and the fixture clears the account's name after each test. The
 * counter of activity notifications shows whether listeners were told of a change.
 */
#include "account/AccountSignOut.h"
#include "account/KRTMessageHelper.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/PushService.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using qvtest::Reply;

class MessageCentreTest : public accounttest::LoopbackHosts {
protected:
    void SetUp() override {
        LoopbackHosts::SetUp();
        // The handlers read the reply strings when a request arrives, so a test changes the answer
        // by assigning the string and needs no new route.
        plain.route("POST", "/register/signIn", [this](const auto&) { return Reply::json(signInReply); });
        plain.route("GET", "/message", [this](const auto&) { return Reply::json(summaryReply); });
        fnd::NotificationCenter::defaultCenter().addObserver(
            this, KRTMessageHelper::kMessageActivityNotification, [this](const fnd::Notification&) { ++posts; });
    }
    void TearDown() override {
        // The callback refers to this fixture, which is about to be destroyed, while the
        // notification centre lives on.
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        QVAccount::sharedInstance().setUserName(std::nullopt);
        LoopbackHosts::TearDown();
    }
    static KRTMessageHelper& centre() { return KRTMessageHelper::sharedInstacetype(); }
    // Counts since the start of the test and on the plain server alone, so repeated use needs a
    // difference or a known total.
    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : plain.requests()) count += request.path == path;
        return count;
    }
    // Everything sent has been answered and the centre's queue has done its work.
    void settleAll() {
        // The main loop runs twice on purpose: the first pass handles the answers and may give the
        // centre's queue work, the second handles what that work sends back.
        qvtest::waitForLoadsToEnd();
        fnd::RunLoop::main().runUntilIdle();
        centre().waitUntilIdle();
        fnd::RunLoop::main().runUntilIdle();
    }
    // Puts the team straight into the list and announces nothing. A test that changes the list
    // after a summary has been loaded has to post the change itself.
    static void follow(const std::string& name, const std::string& league = "") {
        auto team = std::make_shared<TeamItem>();
        team->infoName = name;
        team->infoLeague = league;
        AttentionTeamManager::sharedManager().teamCustomItem.push_back(team);
    }
    // The count is independent of the length of the list, so the server can report 3 unread while
    // listing a single message.
    static fnd::Json summary(int count, fnd::Json privates, fnd::Json notices) {
        return {{"status", "success"},
                {"data", {{"msg", {{"count", count}, {"list", privates}}}, {"notice", {{"list", notices}}}}}};
    }
    // The name has to be set first, since no summary is requested without one. From the second
    // call in a test the awaited condition already holds, and it is settleAll that waits for the
    // new answer.
    void loadSummary(const fnd::Json& reply) {
        summaryReply = reply.dump();
        QVAccount::sharedInstance().setUserName("球迷小王");
        centre().rootRequest();
        ASSERT_TRUE(qvtest::runUntil([&] { return requestsTo("/message") > 0; }));
        settleAll();
    }

    std::string signInReply = R"({"status":"success"})";
    std::string summaryReply = R"({"status":"success","data":{}})";
    int posts = 0;
};

// No user at all stops both requests, even a forced one. An empty name still lets the sign-in out
// but not the summary. With a name the summary goes each time, and the sign-in goes if it is
// forced or has not succeeded yet.
TEST_F(MessageCentreTest, RequestsAreSentOnlyForAKnownUserAndTheSignInOncePerInstallUnlessForced) {
    const struct {
        const char* name;
        std::optional<std::string> user;
        bool forced, signedInBefore;
        std::size_t signIns, summaries;
    } cases[] = {
        {"no user", std::nullopt, true, false, 0, 0},
        {"empty name", std::string(), false, false, 1, 0},
        {"first sign-in", std::string("球迷小王"), false, false, 1, 1},
        {"signed in before", std::string("球迷小王"), false, true, 0, 1},
        {"forced again", std::string("球迷小王"), true, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The default reply is a success, which sets this flag, so a row would otherwise inherit
        // it from the one before.
        fnd::UserDefaults::standard().setBool(c.signedInBefore, KRTMessageHelper::kSignedInKey);
        QVAccount::sharedInstance().setUserName(c.user);
        const auto signIns = requestsTo("/register/signIn");
        const auto summaries = requestsTo("/message");
        centre().signRequestWithForced(c.forced);
        centre().rootRequest();
        settleAll();
        EXPECT_EQ(requestsTo("/register/signIn") - signIns, c.signIns);
        EXPECT_EQ(requestsTo("/message") - summaries, c.summaries);
    }
}

// The first sign-in is refused and the second accepted, both unforced. The second goes out
// precisely because a refusal does not set the flag.
TEST_F(MessageCentreTest, SignInSendsTheSignedFieldsAndRemembersSuccess) {
    QVAccount::sharedInstance().setUserName("球迷小王");
    follow("东港");
    follow("西岭");
    kit::PushService::shared().setRegistrationIDForTesting("REG-1");
    signInReply = R"({"status":"error"})";
    centre().signRequestWithForced(false);
    settleAll();
    EXPECT_FALSE(fnd::UserDefaults::standard().boolForKey(KRTMessageHelper::kSignedInKey)) << "a refusal changes nothing";
    const auto sent = plain.lastRequest("/register/signIn");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->param("time"), "1797156000");
    // A fixed value is possible because the user name and the time are fixed here; a change to
    // either, or to the salt, gives another signature.
    EXPECT_EQ(sent->param("sign"), "0d4e089d84ae9854f0debdfb7a8abc81");
    EXPECT_EQ(sent->param("reg_id"), "REG-1");
    // Names of the followed teams, joined by a comma in the order they were followed.
    EXPECT_EQ(sent->param("label"), "东港,西岭");

    signInReply = R"({"status":"success"})";
    kit::PushService::shared().setRegistrationIDForTesting(std::nullopt);
    AttentionTeamManager::sharedManager().teamCustomItem.clear();
    centre().signRequestWithForced(false);
    settleAll();
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey(KRTMessageHelper::kSignedInKey));
    const auto second = plain.lastRequest("/register/signIn");
    // With no registration and no followed team the two fields read as empty and the sign-in is
    // sent all the same.
    EXPECT_EQ(second->param("reg_id"), "");
    EXPECT_EQ(second->param("label"), "");
}

// The dot has two independent causes: a server count above zero, even if the listed message was
// read, or an unread notice whose label fits a followed league. A notice of another league or
// missing lists leave it off.
TEST_F(MessageCentreTest, SummaryLightsTheDotByTheServersCountOrAnUnreadFollowedNotice) {
    const fnd::Json readPrivate = {{{"id", 1}, {"title", "a"}}};
    const fnd::Json followedNotice = {{{"id", 2}, {"label", "星河联赛"}}};
    const fnd::Json otherNotice = {{{"id", 3}, {"label", "环湖篮球联赛"}}};
    const struct {
        const char* name;
        fnd::Json reply;
        bool dot;
    } cases[] = {
        {"count 3, everything read", summary(3, readPrivate, fnd::Json::array()), true},
        {"count 0, unread followed notice", summary(0, readPrivate, followedNotice), true},
        {"count 0, notice of another league", summary(0, readPrivate, otherNotice), false},
        {"no lists at all", fnd::Json{{"status", "success"}, {"data", {{"msg", {{"count", 0}}}}}}, false},
    };
    follow("东港", "星河联赛");
    KRTNoticeMessage read;
    read.noticeMessageID = 1;
    // Message 1 is marked as read beforehand, so the private list cannot be what lights the dot in
    // these rows.
    centre().readWithMessage(read);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the opposite of the expected value, so the result must come from the summary
        // and not from the previous row.
        centre().setCountOfIsNeedRead(!c.dot);
        const int before = posts;
        loadSummary(c.reply);
        EXPECT_EQ(centre().countOfIsNeedRead(), c.dot);
        EXPECT_GT(posts, before);
    }
    // A refused summary keeps what was there.
    loadSummary(fnd::Json{{"status", "error"}, {"data", {{"msg", {{"count", 9}}}}}});
    // The refused reply carries a count of 9, yet the dot stays off and the stored count is still
    // the 0 of the last row.
    EXPECT_FALSE(centre().countOfIsNeedRead());
    EXPECT_EQ(centre().responseData()->at("msg").at("count"), 0);
}

// The server's count of 1 matters until something changes here; from then on the lists are counted
// against the read marks. Reading 11 leaves notice 12, and dropping the followed team takes that
// away as well.
TEST_F(MessageCentreTest, ReadMarkOrFollowChangeRecountsFromTheReadList) {
    follow("东港", "星河联赛");
    loadSummary(summary(1, {{{"id", 11}, {"title", "a"}}}, {{{"id", 12}, {"label", "星河联赛"}}}));
    EXPECT_TRUE(centre().countOfIsNeedRead());
    KRTNoticeMessage message;
    message.noticeMessageID = 11;
    centre().readWithMessage(message);
    settleAll();
    EXPECT_TRUE(centre().countOfIsNeedRead()) << "the followed notice is still unread";
    AttentionTeamManager::sharedManager().teamCustomItem.clear();
    // Emptying the list tells nobody, so the recount is asked for by this notification.
    fnd::NotificationCenter::defaultCenter().post(KRTMessageHelper::kFocusChangeNotification);
    settleAll();
    EXPECT_FALSE(centre().countOfIsNeedRead()) << "no followed team: the notice no longer counts";
}

TEST_F(MessageCentreTest, PushedMessagesJoinTheSummaryAndReadingOneClearsIt) {
    // A payload of the wrong kind is dropped without creating an empty summary.
    centre().addToNeedReadMessageFromDictionary(fnd::Json("not a dictionary"));
    settleAll();
    EXPECT_FALSE(centre().countOfIsNeedRead());
    EXPECT_FALSE(centre().responseData());

    // A push is turned into a list entry: message_id 77 becomes id 77 with type 0, notice_id 78
    // becomes id 78 with type 1. With no summary loaded, the lists are created on the way.
    centre().addToNeedReadMessageFromDictionary({{"type", "message"}, {"message_id", 77}, {"m_title", "新消息"}});
    centre().addToNeedReadMessageFromDictionary({{"type", "other"}, {"notice_id", 78}});
    settleAll();
    EXPECT_TRUE(centre().countOfIsNeedRead());
    const auto data = *centre().responseData();
    ASSERT_EQ(data["msg"]["list"].size(), 1u);
    EXPECT_EQ(data["msg"]["list"][0]["id"], 77);
    EXPECT_EQ(data["msg"]["list"][0]["messageType"], 0);
    ASSERT_EQ(data["notice"]["list"].size(), 1u) << "anything but \"message\" is a notice";
    EXPECT_EQ(data["notice"]["list"][0]["id"], 78);
    EXPECT_EQ(data["notice"]["list"][0]["messageType"], 1);
    const auto waiting = centre().messageWillRead();
    ASSERT_TRUE(waiting);
    // The message waiting to be opened is the one pushed last, 78 and not 77.
    EXPECT_EQ(waiting->noticeMessageID, 78);

    EXPECT_TRUE(centre().privateMessageIsNeedRead());
    KRTNoticeMessage opened;
    opened.noticeMessageID = 77;
    centre().readWithMessage(opened);
    // Marked a second time on purpose; the stored list must still hold one entry.
    centre().readWithMessage(opened);
    settleAll();
    EXPECT_FALSE(centre().privateMessageIsNeedRead());
    EXPECT_FALSE(centre().countOfIsNeedRead()) << "the notice concerns no followed team";
    const auto stored = fnd::UserDefaults::standard().dataForKey(KRTMessageHelper::kReadListKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(fnd::KeyedArchive::unarchiveList<KRTNoticeMessage>(*stored, "root")->size(), 1u) << "stored once";
}

// Fills the dot, the summary, the waiting message and a read mark first, then signs out with a
// summary still on its way. The first three go, while the read mark and the sign-in flag remain.
TEST_F(MessageCentreTest, SignOutTurnsTheDotOffAndDropsSummariesOfTheEndedSignIn) {
    fnd::UserDefaults::standard().setBool(true, KRTMessageHelper::kSignedInKey);
    loadSummary(summary(2, {{{"id", 11}}}, fnd::Json::array()));
    centre().addToNeedReadMessageFromDictionary({{"type", "message"}, {"message_id", 77}});
    KRTNoticeMessage opened;
    opened.noticeMessageID = 11;
    centre().readWithMessage(opened);
    settleAll();
    ASSERT_TRUE(centre().countOfIsNeedRead());
    ASSERT_TRUE(centre().messageWillRead());
    // A summary still on its way when the user signs out.
    plain.route("GET", "/message", [](const auto&) {
        Reply reply = Reply::json(summary(3, fnd::Json::array(), fnd::Json::array()).dump());
        reply.delaySeconds = 0.3;
        return reply;
    });
    centre().rootRequest();
    // The first request came from loadSummary, so the second has reached the server when the
    // sign-out happens. Its answer is held back for 0.3 seconds and has a count of 3, which would
    // light the dot if it were accepted.
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsTo("/message") == 2; }));
    const int postsBefore = posts;
    signOutLocally();
    settleAll();
    EXPECT_FALSE(centre().countOfIsNeedRead());
    EXPECT_FALSE(centre().responseData());
    EXPECT_FALSE(centre().messageWillRead());
    EXPECT_GT(posts, postsBefore);
    EXPECT_TRUE(centre().readFromMessage(opened)) << "the read list stays";
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey(KRTMessageHelper::kSignedInKey)) << "the sign-in flag stays";
}

TEST_F(MessageCentreTest, PushesAndReadMarksFromManyThreadsAtOnceLoseNone) {
    constexpr int kThreads = 4;
    constexpr int kEach = 5;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied, because the loop changes it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                // Gives each pair of thread and step its own id, from 1 to 20: thread 2 at step 3
                // gets 2 * 5 + 3 + 1 = 14. A missing entry therefore means a lost update and not a
                // duplicate.
                const int id = t * kEach + i + 1;
                centre().addToNeedReadMessageFromDictionary({{"type", "message"}, {"message_id", id}});
                KRTNoticeMessage read;
                read.noticeMessageID = id;
                centre().readWithMessage(read);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Joining proves that the calls were made, not that the centre's queue has carried them out.
    settleAll();
    EXPECT_EQ(centre().responseData()->at("msg").at("list").size(), static_cast<std::size_t>(kThreads * kEach));
    const auto stored = fnd::UserDefaults::standard().dataForKey(KRTMessageHelper::kReadListKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(fnd::KeyedArchive::unarchiveList<KRTNoticeMessage>(*stored, "root")->size(),
              static_cast<std::size_t>(kThreads * kEach));
    EXPECT_FALSE(centre().countOfIsNeedRead()) << "every pushed message was read";
}

}  // namespace
