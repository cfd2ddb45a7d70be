#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/files/Bytes.h"
#include "platform/graphics/Image.h"

namespace ui {
class ViewController;
}  // namespace ui

namespace kit {

// Platform codes of the share service (passed through unchanged by the program).
inline constexpr int kSharePlatformWeibo = 0;
inline constexpr int kSharePlatformWeChatSession = 1;
inline constexpr int kSharePlatformWeChatTimeline = 2;
inline constexpr int kSharePlatformQQ = 4;
inline constexpr int kSharePlatformQzone = 5;
inline constexpr int kSharePlatformTencentWeibo = 6;
inline constexpr int kSharePlatformRenren = 15;
inline constexpr int kSharePlatformDouban = 18;

// A picture for a share: none, an address the service loads, encoded bytes, or an image.
using ShareImage = std::variant<std::monostate, std::string, fnd::Bytes, gfx::Image>;

struct ShareWebPageObject {
    std::string title;
    std::string descr;
    ShareImage thumbImage;
    std::string webpageUrl;
};

struct ShareImageObject {
    std::string title;
    std::string descr;
    ShareImage thumbImage;
    ShareImage shareImage;
};

// The message handed to a share: a text and at most one share object.
struct ShareMessage {
    std::string text;
    std::variant<std::monostate, ShareWebPageObject, ShareImageObject> object;
};

// What a finished share or authorisation hands back beside its error.
struct ShareResult {
    enum class Kind { None, ShareResponse, AuthResponse };
    Kind kind = Kind::None;
    int platform = -1;
    std::string uid;
    std::string accessToken;
};

// The outside social share service. Nothing is sent anywhere: the platform menu waits for a
// test (or the program's window) to pick a platform, shares and authorisations are recorded
// and answered as tests script them, on the main loop. Keys and secrets are kept but never
// logged. Main thread only.
class ShareService {
public:
    using Completion = std::function<void(const ShareResult& result, const std::optional<fnd::Error>& error)>;

    struct PlatformConfig {
        std::string appKey;
        std::string appSecret;
        std::string redirectURL;
    };
    struct ShareCall {
        int platform = -1;
        ShareMessage message;
        std::weak_ptr<ui::ViewController> presenter;
    };

    static ShareService& shared();

    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }
    void setAppKey(const std::string& appKey) { appKey_ = appKey; }
    // Registers a platform with its key (or id), secret and redirect page. The platform's
    // return-trip scheme follows from the key: the WeChat id itself, "tencent" + the QQ id,
    // "wb" + the Weibo key.
    void setPlatform(int platform, const std::string& appKey, const std::string& appSecret,
                     const std::string& redirectURL);
    void setQQWebViewAuthorizationSupported(bool supported) { qqWebViewAuthorization_ = supported; }

    // The registered platforms, by code.
    std::vector<int> availablePlatforms() const;

    // Shows the platform menu in the key window; `onSelect` gets the chosen platform code.
    // Dismissing the menu calls nothing.
    void showPlatformMenu(std::function<void(int platform)> onSelect);
    bool isPlatformMenuShown() const { return static_cast<bool>(menuSelection_); }

    void share(int platform, const ShareMessage& message, const std::shared_ptr<ui::ViewController>& presenter,
               Completion completion);
    // True when the URL is a return trip from a registered platform.
    bool handleOpenURL(const std::string& url);

    bool isAuthorized(int platform) const { return authorized_.count(platform) > 0; }
    // Success gives a result of kind AuthResponse and marks the platform authorised.
    void authorize(int platform, const std::shared_ptr<ui::ViewController>& presenter, Completion completion);
    void cancelAuthorization(int platform, Completion completion);
    // The service's icon name for a platform ("share_platform_<code>").
    static std::string iconName(int platform);

    // What was recorded.
    bool isLogEnabled() const { return logEnabled_; }
    const std::string& appKey() const { return appKey_; }
    std::optional<PlatformConfig> platformConfig(int platform) const;
    bool isQQWebViewAuthorizationSupported() const { return qqWebViewAuthorization_; }
    const std::vector<ShareCall>& shareCalls() const { return shareCalls_; }
    const std::vector<int>& authorizeCalls() const { return authorizeCalls_; }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // Test drivers.
    // The user picks a platform in the shown menu (false when no menu is shown).
    bool selectPlatformForTesting(int platform);
    void dismissPlatformMenuForTesting() { menuSelection_ = nullptr; }
    void setShareErrorForTesting(std::optional<fnd::Error> error) { shareError_ = std::move(error); }
    void setAuthorizeErrorForTesting(std::optional<fnd::Error> error) { authorizeError_ = std::move(error); }
    void setCancelAuthorizationErrorForTesting(std::optional<fnd::Error> error) { cancelError_ = std::move(error); }
    void setAuthorizedForTesting(int platform, bool authorized);

    void resetForTesting();

private:
    ShareService() = default;
    static void answer(Completion completion, ShareResult result, std::optional<fnd::Error> error);

    bool logEnabled_ = false;
    std::string appKey_;
    std::map<int, PlatformConfig> platforms_;
    bool qqWebViewAuthorization_ = false;
    std::function<void(int)> menuSelection_;
    std::vector<ShareCall> shareCalls_;
    std::vector<int> authorizeCalls_;
    std::vector<std::string> openedURLs_;
    std::set<int> authorized_;
    std::optional<fnd::Error> shareError_;
    std::optional<fnd::Error> authorizeError_;
    std::optional<fnd::Error> cancelError_;
};

}  // namespace kit
