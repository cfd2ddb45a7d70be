#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

namespace kit {

struct WeiboAuthorizeRequest {
    std::string redirectURI;
    std::string scope;
    fnd::Json userInfo;
};

// A response from the Weibo app: an authorisation (status 0 = success, with the user id and
// the access token) or the answer to a message sent to it.
struct WeiboResponse {
    enum class Kind { Authorize, SendMessage, Other };
    Kind kind = Kind::Authorize;
    int statusCode = 0;
    std::string userID;
    std::string accessToken;
    fnd::Json userInfo;
    fnd::Json requestUserInfo;
};

// A request that the Weibo app starts (for example asking for a message to share).
struct WeiboRequest {
    fnd::Json userInfo;
};

class WeiboDelegate {
public:
    virtual ~WeiboDelegate() = default;
    virtual void didReceiveWeiboRequest(const WeiboRequest&) {}
    virtual void didReceiveWeiboResponse(const WeiboResponse&) {}
};

// The answer to the kit's own web requests (the token sign-out).
class WeiboWebRequestDelegate {
public:
    virtual ~WeiboWebRequestDelegate() = default;
    virtual void weiboRequestDidFinishLoading(const std::string& tag, const std::string& result) = 0;
    virtual void weiboRequestDidFail(const std::string& tag, const fnd::Error& error) = 0;
};

// The Weibo platform kit. No Weibo app or server exists here: requests are recorded, tests
// queue what the app's return trips deliver and script the sign-out's outcome. The app key is
// kept but never logged. Main thread only; delegates are called on the main loop.
class WeiboKit {
public:
    static WeiboKit& shared();

    void setDebugMode(bool on) { debugMode_ = on; }
    // The app key also names the return-trip URL scheme ("wb" + key).
    bool registerApp(const std::string& appKey);
    bool sendRequest(const WeiboAuthorizeRequest& request);
    // True when the URL comes from the Weibo app; the next queued message is then delivered.
    bool handleOpenURL(const std::string& url, std::weak_ptr<WeiboDelegate> delegate);
    // Signs an access token out; answered as a finished or a failed web request with the tag.
    void logOutWithToken(const std::string& token, std::weak_ptr<WeiboWebRequestDelegate> delegate,
                         const std::string& tag);

    bool isDebugMode() const { return debugMode_; }
    const std::string& appKey() const { return appKey_; }
    const std::vector<WeiboAuthorizeRequest>& sentRequests() const { return sent_; }
    const std::vector<std::string>& loggedOutTokens() const { return loggedOutTokens_; }

    void queueResponseForTesting(WeiboResponse response);
    void queueRequestForTesting(WeiboRequest request);
    // The sign-out fails with this error (none: it succeeds).
    void setLogOutErrorForTesting(std::optional<fnd::Error> error) { logOutError_ = std::move(error); }

    void resetForTesting();

private:
    struct Incoming {
        bool isRequest = false;
        WeiboRequest request;
        WeiboResponse response;
    };

    WeiboKit() = default;

    bool debugMode_ = false;
    std::string appKey_;
    std::vector<WeiboAuthorizeRequest> sent_;
    std::vector<std::string> loggedOutTokens_;
    std::deque<Incoming> incoming_;
    std::optional<fnd::Error> logOutError_;
};

}  // namespace kit
