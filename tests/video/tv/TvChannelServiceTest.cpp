// The TV channel service against a loopback channel server: what it posts, how it decodes.

#include "video/KRTTvConfigHelper.h"
#include "video/KRTTvModel.h"
#include "video/KRTTvUploadServerParams.h"

#include "core/AppConfig.h"
#include "core/DataAESExtensions.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/kits/TVPlayerKit.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/video/tv/TvTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {

using tvtest::encodedAnswer;

// The stream is not checked, so a fixture that cannot be opened gives an empty string. The
// line-break assertion in the fragment test catches that case, because find and rfind then both
// return npos.
std::string fixtureText(const std::string& name) {
    std::ifstream file(qvtest::fixturePath(name));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test gets its own loopback server and window. A test sets the kit's list and the server's
// body first, then calls fetch() and reads what was posted from server, what was decoded from
// answers and what was shown from toast().
class TvChannelServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        AppConfig::sharedManager().setUrlDomain(server.origin());
        // An encoded empty list is the default body, so a test that looks at the request alone
        // still gets an answer that decodes.
        answerWith(encodedAnswer(fnd::Json::array()));
    }

    void answerWith(const std::string& body) {
        // The service posts to one address for the whole list and to another for a named channel.
        // Both give the same body here, so a test need not say which one it will hit. The handler
        // copies the body because it runs after this call has returned.
        for (const char* path : {"/pindao/api/list.php", "/pindao/api/"}) {
            server.route("POST", path, [body](const qvtest::ReceivedRequest&) { return qvtest::Reply::text(body); });
        }
    }
    void kitAnswers(const fnd::Json& list) {
        // The second member is the kit's error; nullopt makes this a successful answer.
        kit::TVPlayerKit::shared().setChannelListAnswerForTesting(kit::TVPlayerKit::ChannelListAnswer{list, std::nullopt});
    }
    // Fetches and waits until every load has ended; the handler's answers are collected.
    void fetch(const std::string& channelName = "") {
        // An empty channelName stands for the whole list, a non-empty one for a single channel
        // lookup.
        KRTTvUploadServerParams params;
        params.channel_name = channelName;
        KRTTvConfigHelper::sharedInstance().fetchTvListByParams(params, [this](const fnd::Json& answer) {
            answers.push_back(answer);
        });
        // A test that expects no request clears expectRequest, which makes the condition true at
        // once instead of running into the timeout. The assertions here leave fetch() alone, not
        // the calling test, so the tests still check their own results afterwards.
        ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() > 0 || !expectRequest; }, 20));
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    }
    // An empty string means that no toast is on the window, so tests can compare with "" to prove
    // silence.
    std::string toast() const {
        const auto shown = ui::Toast::currentToast(*window);
        return shown ? shown->text() : std::string();
    }

    qvtest::LoopbackServer server;
    std::shared_ptr<ui::Window> window;
    std::vector<fnd::Json> answers;
    bool expectRequest = true;
};

TEST_F(TvChannelServiceTest, KitListWithFieldSeparatorsAndChineseReachesTheListAddressIntact) {
    // The characters &, = and + and the space all have a meaning in a form body. Left unescaped,
    // "A&B=C+D" would end the field at A, start a field B and turn the plus into a space, and the
    // parsed list would no longer equal kitList.
    const fnd::Json kitList = fnd::Json::array({{{"name", "A&B=C+D"}, {"id", "x=1&y=2"}}, {{"name", "东岸 体育+台"}}});
    kitAnswers(kitList);
    fetch();
    const auto request = server.lastRequest("/pindao/api/list.php");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->param("dev"), "ios");
    EXPECT_EQ(fnd::Json::parse(request->param("channel_list")), kitList);
    // Parsing accepts compact and indented JSON alike, so the comparison above cannot tell them
    // apart; a line break in the text can.
    EXPECT_NE(request->param("channel_list").find('\n'), std::string::npos) << "pretty-printed";
    EXPECT_EQ(request->params.count("channel_name"), 0u);
    EXPECT_FALSE(server.lastRequest("/pindao/api/"));
}

TEST_F(TvChannelServiceTest, ANamedChannelIsLookedUpAtTheChannelAddressWithItsNameIntact) {
    // The lookup answers with an object, not a list, and the handler receives that object as it
    // is.
    answerWith(encodedAnswer({{"status", "success"}, {"videoId", "v-7"}}));
    fetch("星河&台=1+2");
    const auto request = server.lastRequest("/pindao/api/");
    ASSERT_TRUE(request);
    // Unescaped, this name would arrive as channel_name=星河 plus a second field 台 with the value "1
    // 2".
    EXPECT_EQ(request->param("channel_name"), "星河&台=1+2");
    EXPECT_EQ(request->params.count("channel_name"), 1u);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["videoId"], "v-7");
}

TEST_F(TvChannelServiceTest, ALineBrokenAnswerDecodesToItsJsonValueAFragmentIncluded) {
    const std::string fragment = fixtureText("video/tv-answer-fragment.b64");
    // The first and the last line break differ only if there are at least two of them, so the text
    // has to be decoded across several lines.
    ASSERT_NE(fragment.find('\n'), fragment.rfind('\n')) << "the fixture spans lines";
    answerWith(fragment);
    fetch();
    ASSERT_EQ(answers.size(), 1u);
    // The decoded value is a bare JSON string, neither object nor list, so the reader has to
    // accept a top-level fragment.
    EXPECT_EQ(answers[0], "星河综合台今晚的节目单还没有排好，请稍后再来看看");
    EXPECT_EQ(toast(), "");
}

TEST_F(TvChannelServiceTest, AListAnswerMakesModelsFieldByField) {
    const fnd::Json list = fnd::Json::array({{{"area", "东岸"}, {"currentImage", "c"}, {"icon", "i"},
                                              {"videoId", "v1"}, {"videoName", "东岸体育台"}},
                                             {{"videoName", "只有名字"}}});
    answerWith(encodedAnswer(list));
    fetch();
    ASSERT_EQ(answers.size(), 1u);
    const auto models = fnd::modelsFromJson<KRTTvModel>(answers[0]);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].area, "东岸");
    EXPECT_EQ(models[0].videoId, "v1");
    // The second entry has a name and nothing else: its missing videoId becomes an empty string
    // and the entry is kept.
    EXPECT_EQ(models[1].videoName, "只有名字");
    EXPECT_EQ(models[1].videoId, "");
}

TEST_F(TvChannelServiceTest, UndecodableAnswersShowTheFailureToastAndCallNoHandler) {
    const auto notJson = AES256EncryptWithKey("{not json", ServiceKeys::value("tvAnswerKey"));
    // Nested far past the JSON reader's depth: refused, never walked level by level.
    constexpr std::size_t kLevels = 200'000;
    const auto tooDeep =
        AES256EncryptWithKey(std::string(kLevels, '[') + std::string(kLevels, ']'), ServiceKeys::value("tvAnswerKey"));
    // Each body fails at a later stage: text that is not Base64, then Base64 of sixteen plain
    // bytes, which is one whole AES block but not a ciphertext of JSON, then a proper ciphertext
    // of broken JSON, and last a ciphertext of well-formed but far too deep JSON.
    for (const std::string& body : {std::string("!!!!"), fnd::base64Encode("sixteen bytes..!"),
                                    fnd::base64Encode(*notJson), fnd::base64Encode(*tooDeep)}) {
        SCOPED_TRACE(body);
        // Without the reset, the toast of the round before could satisfy this round's check.
        ui::Toast::resetForTesting();
        answerWith(body);
        fetch();
        // The collected answers are not cleared between rounds, so a handler call in an earlier
        // round would show up here as well.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(toast(), "请求失败");
    }
}

TEST_F(TvChannelServiceTest, AFailedRequestIsSilent) {
    // With the server stopped the request itself fails. Unlike an answer that cannot be decoded,
    // this shows no toast, and the handler is not called either.
    server.stop();
    expectRequest = false;
    fetch();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(toast(), "");
}

TEST_F(TvChannelServiceTest, AKitErrorOrANonListSendsNothing) {
    auto& tv = kit::TVPlayerKit::shared();
    expectRequest = false;
    // The list beside the error is a valid empty array, so it is the error alone that has to stop
    // the upload.
    tv.setChannelListAnswerForTesting(
        kit::TVPlayerKit::ChannelListAnswer{fnd::Json::array(), fnd::Error{"kit", 1, "no channels", nullptr}});
    fetch();
    // This time there is no error, but the kit's answer is an object where a list is needed.
    kitAnswers({{"not", "a list"}});
    fetch();
    // Two kit requests show that both fetches got as far as asking the kit, so the missing server
    // requests are due to its answers.
    EXPECT_EQ(tv.channelListRequests(), 2);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(answers.empty());
}

TEST(TvChannelServiceSharedTest, TheSharedInstanceIsOneFromTwoThreads) {
    KRTTvConfigHelper* first = nullptr;
    KRTTvConfigHelper* second = nullptr;
    std::thread a([&] { first = &KRTTvConfigHelper::sharedInstance(); });
    std::thread b([&] { second = &KRTTvConfigHelper::sharedInstance(); });
    // Both threads are joined before the pointers are read; the joins make their writes visible
    // here and keep the captured locals alive long enough.
    a.join();
    b.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, &KRTTvConfigHelper::sharedInstance());
}

TEST(TvChannelServiceSharedTest, RegistrationPassesTheKitKeySetting) {
    KRTTvConfigHelper::sharedInstance().regsiterSDK();
    EXPECT_EQ(kit::TVPlayerKit::shared().appKey(), ServiceKeys::value("tvKitAppKey"));
    // A setting that came out empty would still equal itself in the line above; the length check
    // rules that out.
    EXPECT_EQ(kit::TVPlayerKit::shared().appKey().size(), 16u);
}

}  // namespace
