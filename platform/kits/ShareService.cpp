/*
 * Stands in for social sharing by recording each request and answering it from scripted errors.
 * Shares, authorisations and cancellations build a result at once, then go through answer, which
 * posts the completion to the main loop. The registered platforms supply both the available codes
 * and the schemes by which return trips are recognised.
 */
#include "platform/kits/ShareService.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/kits/UrlScheme.h"

namespace kit {

namespace {

// The scheme a platform's app uses to come back, or empty for platforms without one.
std::string returnScheme(int platform, const std::string& appKey) {
    // Without this check a platform with no key would yield a bare prefix such as "tencent".
    if (appKey.empty()) return {};
    switch (platform) {
        case kSharePlatformWeChatSession:
        case kSharePlatformWeChatTimeline:
            return appKey;
        case kSharePlatformQQ:
        case kSharePlatformQzone:
            // A QQ id of 123 gives "tencent123".
            return "tencent" + appKey;
        case kSharePlatformWeibo:
            return "wb" + appKey;
        default:
            return {};
    }
}

}  // namespace

ShareService& ShareService::shared() {
    static ShareService instance;
    return instance;
}

void ShareService::setPlatform(int platform, const std::string& appKey, const std::string& appSecret,
                               const std::string& redirectURL) {
    // Registering the same code again replaces the earlier entry.
    platforms_[platform] = PlatformConfig{appKey, appSecret, redirectURL};
}

std::vector<int> ShareService::availablePlatforms() const {
    std::vector<int> codes;
    // The map is ordered, so codes come out ascending whatever the order of registration.
    for (const auto& [code, config] : platforms_) codes.push_back(code);
    return codes;
}

void ShareService::showPlatformMenu(std::function<void(int platform)> onSelect) {
    menuSelection_ = std::move(onSelect);
}

bool ShareService::selectPlatformForTesting(int platform) {
    if (!menuSelection_) return false;
    auto selection = std::move(menuSelection_);
    // Cleared before the call, because a moved-from function has no defined state. The menu then
    // counts as closed inside the callback, and a menu the callback opens is not wiped afterwards.
    menuSelection_ = nullptr;
    selection(platform);
    return true;
}

void ShareService::answer(Completion completion, ShareResult result, std::optional<fnd::Error> error) {
    if (!completion) return;
    // Posting means a completion never runs inside the call that asked for it. It owns copies, so
    // a reset in between does not affect it.
    fnd::RunLoop::main().post([completion = std::move(completion), result = std::move(result),
                               error = std::move(error)] { completion(result, error); });
}

void ShareService::share(int platform, const ShareMessage& message,
                         const std::shared_ptr<ui::ViewController>& presenter, Completion completion) {
    shareCalls_.push_back({platform, message, presenter});
    ShareResult result;
    // With a scripted error the result keeps kind None and platform -1.
    if (!shareError_) {
        result.kind = ShareResult::Kind::ShareResponse;
        result.platform = platform;
    }
    // The error is copied, not used up, so further shares fail too until it is changed.
    answer(std::move(completion), std::move(result), shareError_);
}

bool ShareService::handleOpenURL(const std::string& url) {
    openedURLs_.push_back(url);
    return std::any_of(platforms_.begin(), platforms_.end(), [&](const auto& entry) {
        return hasUrlScheme(url, returnScheme(entry.first, entry.second.appKey));
    });
}

void ShareService::authorize(int platform, const std::shared_ptr<ui::ViewController>& /*presenter*/,
                             Completion completion) {
    authorizeCalls_.push_back(platform);
    ShareResult result;
    if (!authorizeError_) {
        // Takes effect at once, so isAuthorized is true before the completion runs. A scripted
        // error leaves an earlier authorisation untouched.
        authorized_.insert(platform);
        result.kind = ShareResult::Kind::AuthResponse;
        result.platform = platform;
    }
    answer(std::move(completion), std::move(result), authorizeError_);
}

void ShareService::cancelAuthorization(int platform, Completion completion) {
    ShareResult result;
    // Unlike a share, a cancellation names its platform even when it fails, and its kind stays
    // None.
    result.platform = platform;
    if (!cancelError_) authorized_.erase(platform);
    answer(std::move(completion), std::move(result), cancelError_);
}

std::string ShareService::iconName(int platform) { return "share_platform_" + std::to_string(platform); }

std::optional<ShareService::PlatformConfig> ShareService::platformConfig(int platform) const {
    const auto it = platforms_.find(platform);
    // No value means not registered, which differs from a registration with empty fields.
    if (it == platforms_.end()) return std::nullopt;
    return it->second;
}

void ShareService::setAuthorizedForTesting(int platform, bool authorized) {
    if (authorized) {
        authorized_.insert(platform);
    } else {
        authorized_.erase(platform);
    }
}

void ShareService::resetForTesting() { *this = ShareService(); }

}  // namespace kit
