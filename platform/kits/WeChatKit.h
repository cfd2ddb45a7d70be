#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/Image.h"

namespace kit {

// A media message: a web page with title, description and thumbnail.
struct WeChatMediaMessage {
    std::string title;
    std::string description;
    std::optional<gfx::Image> thumbImage;
    std::string webpageUrl;
};

// A message sent to a chat (scene 0) or to the moments (scene 1).
struct WeChatSendMessageRequest {
    bool bText = false;
    std::string text;
    WeChatMediaMessage message;
    int scene = 0;
};

struct WeChatAuthRequest {
    std::string scope;
    std::string state;
};

// What comes back from the WeChat app. An authorisation carries the code, absent when the
// user cancelled or refused.
struct WeChatResponse {
    enum class Kind { Auth, SendMessage };
    Kind kind = Kind::Auth;
    int errCode = 0;
    std::string errStr;
    std::optional<std::string> code;
    std::string state;
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onResp(const WeChatResponse& response) = 0;
};

// The WeChat platform kit. No WeChat app exists here: tests say whether it is installed and
// queue the responses that the app's return trips deliver. Main thread only; responses reach
// the delegate on the main loop.
class WeChatKit {
public:
    using Request = std::variant<WeChatSendMessageRequest, WeChatAuthRequest>;

    static WeChatKit& shared();

    // The app id also names the return-trip URL scheme.
    bool registerApp(const std::string& appId);
    bool isWXAppInstalled() const { return installed_; }
    // False (and nothing recorded) when the WeChat app is missing.
    bool sendReq(const WeChatSendMessageRequest& request);
    bool sendAuthReq(const WeChatAuthRequest& request);
    // True when the URL comes from the WeChat app (its scheme is the app id); the next queued
    // response is then delivered to `delegate`.
    bool handleOpenURL(const std::string& url, std::weak_ptr<WeChatDelegate> delegate);

    const std::string& appId() const { return appId_; }
    const std::vector<Request>& sentRequests() const { return sent_; }

    void setWXAppInstalledForTesting(bool installed) { installed_ = installed; }
    void queueResponseForTesting(WeChatResponse response) { responses_.push_back(std::move(response)); }

    void resetForTesting();

private:
    WeChatKit() = default;

    std::string appId_;
    bool installed_ = false;
    std::vector<Request> sent_;
    std::deque<WeChatResponse> responses_;
};

}  // namespace kit
