#include "platform/kits/TradeKit.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/kits/UrlScheme.h"

namespace kit {

TradeKit& TradeKit::shared() {
    static TradeKit instance;
    return instance;
}

void TradeKit::asyncInit(std::function<void()> success, Failure failure) {
    ++initCount_;
    fnd::RunLoop::main().post([success = std::move(success), failure = std::move(failure), error = initError_] {
        if (error) {
            if (failure) failure(*error);
        } else if (success) {
            success();
        }
    });
}

int TradeKit::show(const std::shared_ptr<ui::ViewController>& parent, const std::shared_ptr<ui::View>& webView,
                   const TradePage& page, const TradeShowParams& params, Success success, Failure failure) {
    shows_.push_back({parent, webView, page, params, std::move(success), std::move(failure)});
    return 0;
}

bool TradeKit::handleOpenURL(const std::string& url) {
    openedURLs_.push_back(url);
    return std::any_of(schemes_.begin(), schemes_.end(),
                       [&](const std::string& scheme) { return hasUrlScheme(url, scheme); });
}

bool TradeKit::finishShowForTesting(const TradeResult& result) {
    if (shows_.empty()) return false;
    fnd::RunLoop::main().post([success = shows_.back().success, result] {
        if (success) success(result);
    });
    return true;
}

bool TradeKit::failShowForTesting(const fnd::Error& error) {
    if (shows_.empty()) return false;
    fnd::RunLoop::main().post([failure = shows_.back().failure, error] {
        if (failure) failure(error);
    });
    return true;
}

void TradeKit::resetForTesting() { *this = TradeKit(); }

TradeLoginKit& TradeLoginKit::shared() {
    static TradeLoginKit instance;
    return instance;
}

bool TradeLoginKit::isLoginReturnURL(const std::string& absoluteString) const {
    return std::any_of(returnPrefixes_.begin(), returnPrefixes_.end(), [&](const std::string& prefix) {
        return !prefix.empty() && absoluteString.rfind(prefix, 0) == 0;
    });
}

void TradeLoginKit::authorize(const std::shared_ptr<ui::ViewController>& /*presenter*/, std::function<void()> success,
                              std::function<void(const fnd::Error&)> failure) {
    ++authorizeCount_;
    const std::optional<std::string> nick = answerNick_;
    fnd::RunLoop::main().post([this, nick, success = std::move(success), failure = std::move(failure)] {
        if (nick) {
            nick_ = nick;
            if (success) success();
        } else if (failure) {
            failure(fnd::Error{"TradeLoginErrorDomain", -1, "登录失败", nullptr});
        }
    });
}

void TradeLoginKit::logout() {
    ++logoutCount_;
    nick_.reset();
}

void TradeLoginKit::resetForTesting() { *this = TradeLoginKit(); }

}  // namespace kit
