/*
 * Checks sharing, the platform menu, authorisation and URL return trips against scripted outcomes.
 * A call is made on the shared service, errors are injected through the testing setters, and share
 * answers are delivered when the main run loop is drained. The last case covers the scheme parsing
 * helpers on their own.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/kits/ShareService.h"
#include "platform/kits/UrlScheme.h"
#include "tests/support/TestEnvironment.h"

using kit::ShareResult;
using kit::ShareService;

TEST(ShareServiceTest, MenuSelectionReachesTheCallbackOnce) {
    auto& share = ShareService::shared();
    std::vector<int> picked;
    // With no menu shown there is nothing to select, so the hook answers false and no callback
    // runs.
    EXPECT_FALSE(share.selectPlatformForTesting(1));
    share.showPlatformMenu([&](int platform) { picked.push_back(platform); });
    EXPECT_TRUE(share.isPlatformMenuShown());
    EXPECT_TRUE(share.selectPlatformForTesting(kit::kSharePlatformQzone));
    // The first selection used up the menu, so a second one is refused and `picked` holds the
    // single 5 of Qzone.
    EXPECT_FALSE(share.selectPlatformForTesting(kit::kSharePlatformQQ));
    EXPECT_EQ(picked, std::vector<int>{5});
    share.showPlatformMenu([&](int platform) { picked.push_back(platform); });
    share.dismissPlatformMenuForTesting();
    EXPECT_FALSE(share.isPlatformMenuShown());
    // Dismissing without a choice does not call the callback: the count stays at the one pick from
    // the first menu.
    EXPECT_EQ(picked.size(), 1u);
}

TEST(ShareServiceTest, ShareIsRecordedAndAnsweredOnTheMainLoop) {
    auto& share = ShareService::shared();
    kit::ShareMessage message;
    message.object =
        kit::ShareWebPageObject{"t", "d", std::string("http://img.quorvex.test/a.png"), "http://quorvex.test/x"};
    std::vector<std::pair<ShareResult::Kind, bool>> answers;
    const auto record = [&](const ShareResult& r, const std::optional<fnd::Error>& e) {
        answers.emplace_back(r.kind, e.has_value());
    };
    share.share(kit::kSharePlatformWeChatTimeline, message, nullptr, record);
    // The error is set before the loop has delivered the first answer, yet that answer must still
    // be a success: the outcome is settled when share() is called, not when it is delivered.
    share.setShareErrorForTesting(fnd::Error{"UMSocialPlatformErrorDomain", 2009, "cancel", nullptr});
    share.share(kit::kSharePlatformWeibo, message, nullptr, record);
    EXPECT_TRUE(answers.empty());
    fnd::RunLoop::main().runUntilIdle();
    using Kind = ShareResult::Kind;
    // A failed share carries an error and a result of kind None; a successful one carries
    // ShareResponse and no error.
    EXPECT_EQ(answers, (std::vector<std::pair<Kind, bool>>{{Kind::ShareResponse, false}, {Kind::None, true}}));
    ASSERT_EQ(share.shareCalls().size(), 2u);
    const auto& object = std::get<kit::ShareWebPageObject>(share.shareCalls()[0].message.object);
    EXPECT_EQ(object.webpageUrl, "http://quorvex.test/x");
    EXPECT_EQ(std::get<std::string>(object.thumbImage), "http://img.quorvex.test/a.png");
}

TEST(ShareServiceTest, AuthorisationAndItsCancellation) {
    auto& share = ShareService::shared();
    ShareResult result;
    share.authorize(kit::kSharePlatformTencentWeibo, nullptr,
                    [&](const ShareResult& r, const std::optional<fnd::Error>&) { result = r; });
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(result.kind, ShareResult::Kind::AuthResponse);
    EXPECT_TRUE(share.isAuthorized(6));
    share.setCancelAuthorizationErrorForTesting(fnd::Error{"d", 1, "x", nullptr});
    share.cancelAuthorization(6, nullptr);
    // A cancellation that fails must leave the platform authorised; once the error is cleared, the
    // same call removes it. Neither check drains the loop, so the state changes within the call.
    EXPECT_TRUE(share.isAuthorized(6));
    share.setCancelAuthorizationErrorForTesting(std::nullopt);
    share.cancelAuthorization(6, nullptr);
    EXPECT_FALSE(share.isAuthorized(6));
    share.setAuthorizeErrorForTesting(fnd::Error{"d", 1, "x", nullptr});
    // The callback may be null, even when the authorisation is scripted to fail.
    share.authorize(0, nullptr, nullptr);
    EXPECT_FALSE(share.isAuthorized(0));
}

TEST(ShareServiceTest, ReturnTripsOfRegisteredPlatformsAreHandled) {
    auto& share = ShareService::shared();
    share.setPlatform(kit::kSharePlatformWeChatSession, "wxAbC123", "secret", "http://quorvex.test/cb");
    share.setPlatform(kit::kSharePlatformQQ, "100424468", "key", "http://quorvex.test/cb");
    share.setPlatform(kit::kSharePlatformWeibo, "3921700954", "secret", "http://quorvex.test/wb");
    // The accepted schemes are the app id itself for WeChat, "tencent" plus the id for QQ and "wb"
    // plus the id for Weibo, compared without regard to case. Another id, the redirect address and
    // text without a scheme are refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"wxabc123://platformId=wechat", true},
        {"tencent100424468://qzapp/mqzone/0", true},
        {"WB3921700954://response?id=1", true},
        {"wb1://response", false},
        {"http://quorvex.test/cb", false},
        {"no scheme at all", false},
        {"", false},
    };
    for (const auto& [url, handled] : cases) EXPECT_EQ(share.handleOpenURL(url), handled) << url;
    EXPECT_EQ(share.availablePlatforms(), (std::vector<int>{0, 1, 4}));
}

TEST(UrlSchemeTest, SchemeIsLowerCasedAndValidated) {
    EXPECT_EQ(kit::urlScheme("TBOpen123://x"), "tbopen123");
    // An invalid scheme gives an empty string: here one starting with a digit, then one holding a
    // blank, then one of no length.
    EXPECT_EQ(kit::urlScheme("1abc://x"), "");
    EXPECT_EQ(kit::urlScheme("a b://x"), "");
    EXPECT_EQ(kit::urlScheme(":x"), "");
    // An empty scheme matches nothing; otherwise it would equal the empty result that invalid URLs
    // give.
    EXPECT_FALSE(kit::hasUrlScheme("x://y", ""));
}
