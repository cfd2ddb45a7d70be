/*
 * Turns share texts and pictures into messages for the share service and reports the outcome in a
 * toast. The menu path waits for the user's choice of platform, composes a model and joins the
 * direct path in shareWithPlatformType(). That path saves the app-wide authorisation type in
 * authType_ and sets it to 0 for the duration of the share. Either the completion callback or
 * handleOpenURL() puts the saved value back.
 */
#include "web/QVUMengShareManager.h"

#include "account/AuthorizeManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/kits/ShareService.h"
#include "platform/ui/controller/NavigationController.h"
#include "ui/BaseScreenLinks.h"
#include "ui/ToastExtensions.h"

namespace {

fnd::Json shareTextOrNull(const std::optional<std::string>& text) { return text ? fnd::Json(*text) : fnd::Json(nullptr); }

// Converts the three kinds of picture a share can use; an empty slot or a number becomes an empty
// image.
kit::ShareImage toKitImage(const QVShareImage& image) {
    if (const auto* picture = std::get_if<gfx::Image>(&image)) return *picture;
    if (const auto* bytes = std::get_if<fnd::Bytes>(&image)) return *bytes;
    if (const auto* address = std::get_if<std::string>(&image)) return *address;
    return std::monostate{};
}

}  // namespace

std::shared_ptr<QVUMengShareManager> QVUMengShareManager::shareInstance() {
    static const auto instance = std::make_shared<QVUMengShareManager>();
    return instance;
}

void QVUMengShareManager::handleUMSocialShareWithImage(const QVShareImage& image,
                                                       const std::optional<std::string>& title,
                                                       const std::optional<std::string>& content,
                                                       const std::optional<std::string>& author,
                                                       const std::optional<std::string>& shareURL) {
    const std::weak_ptr<QVUMengShareManager> weak = weak_from_this();
    // The texts and the picture are captured by value, because the references passed in may be
    // gone by the time the user picks a platform.
    kit::ShareService::shared().showPlatformMenu([weak, image, title, content, author, shareURL](int platform) {
        const auto self = weak.lock();
        if (!self) return;
        // The content steps in just when the title is absent; a title that is present but empty is
        // kept.
        const fnd::Json shareTitle = title ? fnd::Json(*title) : shareTextOrNull(content);
        // Missing pieces are written as empty texts.
        const std::string description = fnd::stringWithFormat(kDescriptionFormat, author.value_or(""),
                                                               content.value_or(""), shareURL.value_or(""));
        // The format's separators remain when pieces are missing: content "Tea" without author or
        // address gives "来自", two spaces, "Tea" and a line break. A missing address is passed as
        // null and ends as an empty text, which makes this a picture share.
        self->shareWithPlatformType(platform, QVUMengShareModel(shareTitle, description, image, shareTextOrNull(shareURL)));
    });
}

void QVUMengShareManager::shareWithPlatformType(int platform, const QVUMengShareModel& shareModel) {
    kit::ShareMessage message;
    if (shareModel.shareURL.empty()) {
        // A share without an address has no page to describe, so its texts are left empty and the
        // one picture fills both image fields.
        message.object = kit::ShareImageObject{"", "", toKitImage(shareModel.thumbImage), toKitImage(shareModel.thumbImage)};
    } else {
        message.object = kit::ShareWebPageObject{shareModel.title, shareModel.content, toKitImage(shareModel.thumbImage),
                                                 shareModel.shareURL};
    }
    auto& authorize = AuthorizeManager::sharedManager();
    // Must be read before the type is set to 0, or the 0 itself would be saved and later put back.
    authType_ = authorize.currentAuthType();
    authorize.setAuthType(0);
    const std::weak_ptr<QVUMengShareManager> weak = weak_from_this();
    kit::ShareService::shared().share(
        platform, message, BaseScreenLinks::rootNAVC(),
        [weak](const kit::ShareResult&, const std::optional<fnd::Error>& error) {
            // The share is over: a pending sign-in gets its return routing back even when
            // no return trip through handleOpenURL comes.
            if (const auto self = weak.lock()) AuthorizeManager::sharedManager().setAuthType(self->authType_);
            // Stands outside the check of the manager, so the user learns the outcome even if the
            // manager is gone.
            showToast(error ? "分享失败" : "分享成功");
        });
}

bool QVUMengShareManager::handleOpenURL(const std::string& url) {
    // The type is put back before the share service handles the URL, so code run by that call
    // already sees the restored value.
    AuthorizeManager::sharedManager().setAuthType(authType_);
    return kit::ShareService::shared().handleOpenURL(url);
}
