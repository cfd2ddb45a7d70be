// The screens the shell opens by class name: the composition registers each of them (the tests'
// set-up composes the application as the program does), and the parameters handed with a name
// reach the screen.

#include "account/QVUserMessageDetailViewController.h"
#include "app/KRTOnlyCaraViewController.h"
#include "follow/FocusViewController.h"
#include "forum/KRTBBSViewController.h"
#include "forum/LunTangVController.h"
#include "match/QVDetailViewController.h"
#include "net/QVStatisModel.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controller/ViewController.h"
#include "tests/support/TestEnvironment.h"
#include "ui/ScreensByName.h"
#include "web/WebViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

// The tabs, the push and reminder routes, the launch path, the discovery tab, the drawer and the
// settings page open these by name.
const char* const kScreensOpenedByName[] = {
    "RootViewController", "VideolistViewController", "NewslistViewController", "IntergralRankingVC",
    "MoreOptionVController", "QVDetailViewController", "QVUserMessageDetailViewController",
    "FocusViewController", "KRTOnlyCaraViewController", "LunTangVController", "WebViewController",
    "KRTBBSViewController", "KRTSpecialViewController", "QVMallViewController", "GuessHomeVController",
    "PictureChannelViewController", "KRTTvListViewController", "PushSettingVController",
    "UMSocialLoginViewController", "SettingViewController", "CaiPiaoViewController", "UserLoginViewController",
    "QVUserViewController", "UserCoinViewController", "QVRewardListViewController", "QVTopUpListViewController",
    "UserGuessViewController", "GuessBillboardViewController", "QVFeedbackChatViewController",
    "QVContactViewController", "CollectViewController", "HistoryVideoNewsVC", "MyDownViewController",
    "DownViewController", "PhotoAblumVCtrl"};

// Opens a screen by name and casts it to its class. The result is null both when the name is not
// registered and when the screen is of another class, so the ASSERT_TRUE after a call covers both.
template <class T>
std::shared_ptr<T> opened(const std::string& name, const fnd::Json& parameters) {
    return std::dynamic_pointer_cast<T>(screenNamed(name, parameters));
}

TEST(ScreensByNameTest, EveryScreenOpenedByNameIsRegisteredUnderItsName) {
    for (const char* name : kScreensOpenedByName) {
        const auto screen = screenNamed(name);
        // Stops at the first missing name and prints it, because the next line uses the screen.
        // Comparing className then catches a name registered with another class.
        ASSERT_TRUE(screen) << name;
        EXPECT_EQ(screen->className(), name);
    }
}

TEST(ScreensByNameTest, AnUnregisteredNameOpensNothing) {
    // An unknown name gives null even when parameters come with it, so a caller has to test the
    // result before using it.
    EXPECT_FALSE(screenNamed("NoSuchViewController", {{"url", "http://www.quorvex.test/"}}));
}

TEST(ScreensByNameTest, ScreensTakeTheParametersHandedWithTheirName) {
    // link arrives as filename, while matchID keeps its name; type is handed over too but is not
    // looked at here.
    const auto match = opened<QVDetailViewController>(
        "QVDetailViewController", {{"link", "/live/2026/42.htm"}, {"type", "live"}, {"matchID", "42"}});
    ASSERT_TRUE(match);
    EXPECT_EQ(match->filename, "/live/2026/42.htm");
    EXPECT_EQ(match->matchID, "42");

    const auto forum = opened<LunTangVController>("LunTangVController", {{"url", "http://bbs.quorvex.test/"}});
    ASSERT_TRUE(forum);
    EXPECT_EQ(forum->url, "http://bbs.quorvex.test/");

    const auto web = opened<WebViewController>("WebViewController", {{"url", "http://www.quorvex.test/a"}});
    ASSERT_TRUE(web);
    // data is a variant, and std::get throws when another alternative is held, so the string is
    // checked for first.
    ASSERT_TRUE(std::holds_alternative<std::string>(web->data));
    EXPECT_EQ(std::get<std::string>(web->data), "http://www.quorvex.test/a");

    const auto boards = opened<KRTBBSViewController>("KRTBBSViewController", {{"statisName", "发现频道-论坛"}});
    // The text given as statisName ends up inside a model object, so the model is checked for null
    // before its name is read.
    ASSERT_TRUE(boards && boards->statisModel());
    EXPECT_EQ(boards->statisModel()->name, "发现频道-论坛");

    const auto chooser = opened<FocusViewController>("FocusViewController", {{"firstRun", true}});
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isFirstOpenApp());
    // Without a firstRun entry the flag is false, so the same class serves both the first run and
    // ordinary opening.
    const auto pushed = opened<FocusViewController>("FocusViewController", fnd::Json::object());
    ASSERT_TRUE(pushed);
    EXPECT_FALSE(pushed->isFirstOpenApp());

    const auto sport = opened<KRTOnlyCaraViewController>("KRTOnlyCaraViewController", {{"firstRun", true}});
    ASSERT_TRUE(sport);
    // Here the same firstRun entry is kept as a fromType value instead of a flag.
    EXPECT_EQ(sport->fromType, KRTOnlyCaraViewController::kFromFirstRun);

    const auto message = opened<QVUserMessageDetailViewController>(
        "QVUserMessageDetailViewController", {{"pushedMessage", {{"type", "notice"}, {"notice_id", 7}}}});
    ASSERT_TRUE(message);
    // The nested object is turned into the screen's own message form: notice_id 7 becomes
    // noticeMessageID 7, and the text type "notice" becomes the number 1.
    EXPECT_EQ(message->receiveMessage().noticeMessageID, 7);
    EXPECT_EQ(message->receiveMessage().messageType, 1);
}

}  // namespace
