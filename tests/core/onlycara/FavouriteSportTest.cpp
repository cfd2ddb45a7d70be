/*
 * Follows a favourite sport choice through its effects: it is stored, written to the settings
 * file, sent as push tags, reported to the comment service and announced by a notification. The
 * fixture stands in for that service with a loopback server and counts the notifications, so
 * repeated choices can be shown to have no second effect. Teams the user follows come from a file
 * of their own; they change the news kind and can supply the choice when none was made. The last
 * cases test the manager that reads those teams and builds the push tags. Reports run
 * asynchronously, so tests settle before they look at the server or end.
 */
#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "core/TextDigests.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "net/QVAccount.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/PushService.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using qvtest::LoopbackServer;
using qvtest::Reply;

const char* const settingFile = "com.quorvex.client.setting";

// The sport is a code held as text: "0" and "1" are the two sports, and "2" is neither. The key is
// "k" followed by the name, so it can be predicted in the checks.
fnd::Json team(const std::string& name, const std::string& sport) {
    return {{"teamname", name}, {"teamtypename", sport}, {"teamkey", "k" + name}};
}

// Writes the file directly, without the manager, so a test can also supply malformed or old-format
// content.
void follow(const fnd::Json& teams) {
    Common::plistWriteDicToFile({{"com.quorvex.client.team", teams}}, "com.quorvex.client.type");
}

// The comment service on a loopback server reached under its real host name.
class FavouriteSportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The entry maps host and port to a target address and port, so the code under test can
        // keep its real host name while the connection goes to the loopback server.
        const std::string entry = "comment.qv.quorvex.test:80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
        // The handler reads the reply member when a request comes in, so a test can still change
        // the answer after SetUp.
        server.route("GET", "/care/", [this](const auto&) { return reply; });
        fnd::NotificationCenter::defaultCenter().addObserver(
            this, KRTOnlyCara::kSelectDidChangeNotification, [this](const auto&) { ++notifications; });
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The observer captures the fixture, so it has to go before the fixture is destroyed.
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        unsetenv("QUORVEX_CONNECT_TO");
    }

    // Waits until a report (if one was sent) has reached the server and its answer has come back.
    void settle() { EXPECT_TRUE(qvtest::waitForLoadsToEnd()); }

    // A missing file and a missing key both read as "absent", which lets a test state that
    // something was not written.
    static std::string setting(const char* key) {
        const auto settings = Common::plistReadDicFormFile(settingFile);
        if (!settings || !settings->contains(key)) return "absent";
        return (*settings)[key].get<std::string>();
    }

    // Declared before the server and so destroyed after it, because the server's handler refers to
    // it.
    Reply reply = Reply::json(R"({"info":"已记录"})");
    LoopbackServer server;
    int notifications = 0;
    std::shared_ptr<ui::Window> window = ui::Window::create();
};

TEST_F(FavouriteSportTest, NewChoiceIsStoredAppliedReportedAndAnnouncedOnce) {
    // The file must exist beforehand for the news kind to be written, and its night entry shows
    // that other settings survive.
    Common::plistWriteDicToFile({{"com.quorvex.client.night", "0"}}, settingFile);
    kit::PushService::shared().setRegistrationIDForTesting("reg-1");
    auto& cara = KRTOnlyCara::sharedInstance();
    // The written kinds are one higher than the choice: choice 1 is stored as "1", but the
    // settings, the current types and the reported care value are all 2.
    cara.saveOnlySelect(1);
    settle();

    EXPECT_EQ(setting("com.quorvex.client.news"), "2");
    EXPECT_EQ(setting("com.quorvex.client.liveNavctype"), "2");
    EXPECT_EQ(setting("com.quorvex.client.night"), "0");
    EXPECT_EQ(cara.currentNewsType, 2);
    EXPECT_EQ(cara.currentLiveNavType, 2);
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey(KRTOnlyCara::kSelectedKey), "1");
    EXPECT_EQ(notifications, 1);
    const auto pushes = kit::PushService::shared().tagsCalls();
    ASSERT_EQ(pushes.size(), 1u);
    // The tags are the labels of the choice plus one tag for the app version; the registration
    // identifier goes along as the alias.
    EXPECT_EQ(pushes[0].tags, (std::set<std::string>{"足球", "iOS" + appShortVersion()}));
    EXPECT_EQ(pushes[0].alias, "reg-1");

    ASSERT_EQ(server.requestCount(), 1u);
    const auto sent = server.requests().front();
    const std::string udid = QVAccount::sharedInstance().udid();
    EXPECT_EQ(sent.param("care"), "2");
    EXPECT_EQ(sent.param("udid"), udid);
    EXPECT_EQ(sent.param("time"), Common::getTimeTamp());
    // The checksum covers udid, salt and time in exactly this order. The time is fetched anew for
    // the comparison, which works only while the test clock stands still.
    EXPECT_EQ(sent.param("chk"), md5(udid + ServiceKeys::value("favouriteSportSalt") + Common::getTimeTamp()));
    const auto toast = ui::Toast::currentToast(*window);
    EXPECT_TRUE(toast);

    // The same choice again only refreshes the news kind.
    Common::plistWriteDicToFile({{"com.quorvex.client.news", "9"}}, settingFile);
    // The file was just replaced by one with a single wrong news entry. That entry must return to
    // "2", while the navigation filter stays absent because an unchanged choice does not write it,
    // notify, push or report again.
    cara.saveOnlySelect(1);
    settle();
    EXPECT_EQ(setting("com.quorvex.client.news"), "2");
    EXPECT_EQ(setting("com.quorvex.client.liveNavctype"), "absent");
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(kit::PushService::shared().tagsCalls().size(), 1u);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(FavouriteSportTest, FollowedTeamsMakeTheNewsKindFollowedNews) {
    follow(fnd::Json::array({team("湖人", "0")}));
    for (const long long choice : {0, 1, 2}) {
        // Starts each round with an empty but existing file, so a "0" found afterwards was written
        // in this round and not left over from the one before.
        Common::plistWriteDicToFile(fnd::Json::object(), settingFile);
        KRTOnlyCara::sharedInstance().saveOnlySelect(choice);
        // A followed team overrides the choice: the news kind is "0" whichever of the three
        // choices is saved.
        EXPECT_EQ(setting("com.quorvex.client.news"), "0") << choice;
    }
    // Lets the reports finish while the server is still there to answer them.
    settle();
}

// No settings file is prepared, so the news kind changes only in memory, while the filter creates
// the file with its one entry. The report still goes out, but the 404 answer must not show a
// toast.
TEST_F(FavouriteSportTest, WithoutASettingsFileOnlyTheFilterIsWritten) {
    reply = Reply::text("not found", 404);
    KRTOnlyCara::sharedInstance().saveOnlySelect(0);
    settle();
    EXPECT_EQ(KRTOnlyCara::sharedInstance().currentNewsType, 1);
    EXPECT_EQ(Common::plistReadDicFormFile(settingFile), (fnd::Json{{"com.quorvex.client.liveNavctype", "1"}}));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(ui::Toast::currentToast(*window));
}

TEST_F(FavouriteSportTest, ChoiceIsDerivedFromTheFollowedSports) {
    // An empty choice means that nothing may be stored, which differs from storing "0".
    struct Case {
        fnd::Json teams;
        std::optional<std::string> choice;
    };
    // Both sports among the teams give "2", one sport gives its own code, and teams of neither
    // sport are ignored. The first row holds codes 2, 0, 1 and 0 and so gives "2"; the second
    // holds 0 and 2 and gives "0".
    const std::vector<Case> cases = {
        {fnd::Json::array({team("a", "2"), team("b", "0"), team("c", "1"), team("d", "0")}), "2"},
        {fnd::Json::array({team("a", "0"), team("b", "2")}), "0"},
        {fnd::Json::array({team("a", "1"), team("b", "2")}), "1"},
        {fnd::Json::array({team("a", "2")}), std::nullopt},
        {fnd::Json::array(), std::nullopt},
        // The old file format is converted: the whole of basketball is followed.
        {fnd::Json{{"篮球", fnd::Json::array({{{"篮球", true}}})}}, "0"},
        {fnd::Json::array({"junk", 3}), std::nullopt},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.teams.dump());
        // Removes the result of the previous row, which could otherwise pass for a new one in the
        // rows that expect nothing.
        fnd::UserDefaults::standard().removeObjectForKey(KRTOnlyCara::kSelectedKey);
        follow(item.teams);
        KRTOnlyCara::sharedInstance().autoGetOnlyCaraInfo();
        EXPECT_EQ(fnd::UserDefaults::standard().stringForKey(KRTOnlyCara::kSelectedKey), item.choice);
    }
    settle();
}

TEST(AttentionTeamManagerTest, FollowedTeamsReadBackAsMarkedItems) {
    EXPECT_TRUE(AttentionTeamManager::sharedManager().getUserCustomFocusItems().empty());
    // Three elements give two items: "junk" is skipped, and the one with only a name is kept with
    // an empty key.
    follow(fnd::Json::array({team("湖人", "0"), "junk", {{"teamname", "X"}}}));
    const auto items = AttentionTeamManager::sharedManager().getUserCustomFocusItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->infoName, "湖人");
    EXPECT_EQ(items[0]->infoBallType, 0);
    EXPECT_EQ(items[0]->infoKey, "k湖人");
    EXPECT_TRUE(items[0]->infoSelectState);
    EXPECT_EQ(items[1]->infoName, "X");
    EXPECT_EQ(items[1]->infoKey, "");
}

TEST(AttentionTeamManagerTest, PushTagsJoinSportHotTeamsVersionAndMallFlags) {
    // Choice 2 contributes the labels of both sports, and the two mall flags add one tag each.
    fnd::UserDefaults::standard().setString("2", KRTOnlyCara::kSelectedKey);
    fnd::UserDefaults::standard().setBool(true, "com.quorvex.mall.isVisit");
    fnd::UserDefaults::standard().setBool(true, "com.quorvex.mall.isBuy");
    auto& manager = AttentionTeamManager::sharedManager();
    manager.teamHotLabels = {"湖人", "NBA"};
    manager.pushAPServiceUpdate();
    const auto calls = kit::PushService::shared().tagsCalls();
    ASSERT_EQ(calls.size(), 1u);
    // NBA comes from the choice as well as from the hot teams but appears once, since tags form a
    // set; seven tags remain.
    EXPECT_EQ(calls[0].tags, (std::set<std::string>{"篮球", "NBA", "足球", "湖人", "iOS" + appShortVersion(),
                                                    "商城访问", "商城购买"}));
    // This test sets no registration identifier, so the call goes out without an alias.
    EXPECT_FALSE(calls[0].alias);
}

}  // namespace
