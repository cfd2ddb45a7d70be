/*
 * Checks how shares are put together, handed to the share service and reported back. A share
 * starts either from the platform menu, where the message goes out once a platform is picked, or
 * straight from a model and a platform. The service records each call, so the cases read the
 * composed message from the latest record. The manager also holds the authorisation type while a
 * share is under way, and tells the outcome in a toast after the clock has moved on.
 */
#include "web/QVUMengShareManager.h"

#include <gtest/gtest.h>

#include "account/AuthorizeManager.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/ShareService.h"
#include "tests/web/WebTestShell.h"

namespace {

class ShareManagerTest : public WebShellTest {
protected:
    kit::ShareService& service() { return kit::ShareService::shared(); }
    // Needs at least one recorded share, as back() on an empty list is undefined. It shows the
    // newest call, so checks belong right after their own share.
    const kit::ShareService::ShareCall& lastShare() { return service().shareCalls().back(); }
    // Opening the menu shares nothing yet; the selection below sets the share off. A failed ASSERT
    // leaves only this helper, not the case that called it.
    void shareThroughMenu(const QVShareImage& image, const std::optional<std::string>& title,
                          const std::optional<std::string>& content, const std::optional<std::string>& author,
                          const std::optional<std::string>& address, int platform = kit::kSharePlatformWeibo) {
        QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(image, title, content, author, address);
        ASSERT_TRUE(service().selectPlatformForTesting(platform));
    }
};

}  // namespace

TEST_F(ShareManagerTest, TheMenuComposesTitleAndDescription) {
    shareThroughMenu(std::string("http://img.qvcdn.quorvex.test/1.jpg"), "标题", "内容", "作者", "http://web.qv.quorvex.test/a");
    const auto& page = std::get<kit::ShareWebPageObject>(lastShare().message.object);
    EXPECT_EQ(lastShare().platform, kit::kSharePlatformWeibo);
    EXPECT_EQ(page.title, "标题");
    // Built as "来自 ", author, a space, content, a line break and the address.
    EXPECT_EQ(page.descr, "来自 作者 内容\nhttp://web.qv.quorvex.test/a");
    EXPECT_EQ(std::get<std::string>(page.thumbImage), "http://img.qvcdn.quorvex.test/1.jpg");
    EXPECT_EQ(page.webpageUrl, "http://web.qv.quorvex.test/a");
}

TEST_F(ShareManagerTest, MissingPiecesAreEmptyTextsAndTheContentStandsInForTheTitle) {
    shareThroughMenu(std::monostate{}, std::nullopt, "飞鹰险胜", std::nullopt, "http://web.qv.quorvex.test/a");
    const auto& page = std::get<kit::ShareWebPageObject>(lastShare().message.object);
    EXPECT_EQ(page.title, "飞鹰险胜");
    // The missing author leaves its place empty, hence two spaces in a row. The content appears
    // twice: as the title and in the description.
    EXPECT_EQ(page.descr, "来自  飞鹰险胜\nhttp://web.qv.quorvex.test/a");
    shareThroughMenu(std::monostate{}, std::nullopt, std::nullopt, std::nullopt, "http://web.qv.quorvex.test/b");
    const auto& bare = std::get<kit::ShareWebPageObject>(lastShare().message.object);
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.descr, "来自  \nhttp://web.qv.quorvex.test/b");
    EXPECT_EQ(bare.descr.find("(null)"), std::string::npos);
}

TEST_F(ShareManagerTest, AnEmptyAddressMakesAPictureShareAndShareLogoStandsInForAMissingPicture) {
    // No address and an empty one must behave alike: with nothing to link to, the message is a
    // picture, and the title and content passed in are not used.
    for (const auto& address : {std::optional<std::string>(), std::optional<std::string>("")}) {
        shareThroughMenu(std::monostate{}, "标题", "内容", std::nullopt, address);
        const auto& picture = std::get<kit::ShareImageObject>(lastShare().message.object);
        EXPECT_EQ(picture.title, "");
        EXPECT_EQ(picture.descr, "");
        // The image resource "shareLogo" stands in for both.
        EXPECT_TRUE(std::holds_alternative<gfx::Image>(picture.shareImage));
        EXPECT_TRUE(std::holds_alternative<gfx::Image>(picture.thumbImage));
    }
    const QVUMengShareModel numberImage("t", "c", 3.0, "http://x.quorvex.test/");
    EXPECT_TRUE(std::holds_alternative<gfx::Image>(numberImage.thumbImage));
    const QVUMengShareModel bytesImage("t", "c", fnd::Bytes{1, 2}, "http://x.quorvex.test/");
    EXPECT_TRUE(std::holds_alternative<fnd::Bytes>(bytesImage.thumbImage));
    // Text fields accept other types: numbers become their digits and null becomes an empty text.
    const QVUMengShareModel numbers(12, nullptr, std::monostate{}, 3);
    EXPECT_EQ(numbers.title, "12");
    EXPECT_EQ(numbers.content, "");
    EXPECT_EQ(numbers.shareURL, "3");
}

TEST_F(ShareManagerTest, ThePendingAuthorisationTypeIsParkedAndRestored) {
    auto& authorize = AuthorizeManager::sharedManager();
    authorize.setAuthType(2);
    const QVUMengShareModel model("标题", "内容", std::monostate{}, "http://web.qv.quorvex.test/a");
    QVUMengShareManager::shareInstance()->shareWithPlatformType(kit::kSharePlatformQQ, model);
    // Parking happens within the share call itself, before any time passes: the authorisation
    // manager drops to 0 and the share manager keeps the 2.
    EXPECT_EQ(authorize.currentAuthType(), 0);
    EXPECT_EQ(QVUMengShareManager::shareInstance()->authType(), 2);
    // The return trip puts it back.
    QVUMengShareManager::shareInstance()->handleOpenURL("tencent0000://response");
    EXPECT_EQ(authorize.currentAuthType(), 2);
    // A share that ends without a return trip puts it back as well.
    authorize.setAuthType(3);
    QVUMengShareManager::shareInstance()->shareWithPlatformType(kit::kSharePlatformQQ, model);
    EXPECT_EQ(authorize.currentAuthType(), 0);
    // No return address is handled this time; the share's own end, which comes with the clock,
    // must restore the 3.
    advance(1);
    EXPECT_EQ(authorize.currentAuthType(), 3);
}

TEST_F(ShareManagerTest, TheOutcomeIsToldByAToastAndADismissedMenuSharesNothing) {
    const QVUMengShareModel model("标题", "内容", std::monostate{}, "http://web.qv.quorvex.test/a");
    QVUMengShareManager::shareInstance()->shareWithPlatformType(kit::kSharePlatformWeChatSession, model);
    advance(0.5);
    EXPECT_EQ(windowToastText(), "分享成功");
    // Outlasts the toast, so the next text read can only come from the second share.
    advance(10);
    fnd::Error error;
    error.code = 2;
    service().setShareErrorForTesting(error);
    QVUMengShareManager::shareInstance()->shareWithPlatformType(kit::kSharePlatformWeChatSession, model);
    advance(0.5);
    EXPECT_EQ(windowToastText(), "分享失败");
    advance(10);
    // Counted before the menu opens, so a share sent by either opening or dismissing it would
    // show.
    const auto before = service().shareCalls().size();
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(std::monostate{}, "t", "c", std::nullopt, "u");
    service().dismissPlatformMenuForTesting();
    advance(1);
    EXPECT_EQ(service().shareCalls().size(), before);
    // The failure toast has run out and a dismissed menu reports neither success nor failure.
    EXPECT_EQ(windowToastText(), "");
}
