#include "platform/kits/SecondTradeKit.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/kits/UrlScheme.h"

namespace kit {

SecondTradeKit& SecondTradeKit::shared() {
    static SecondTradeKit instance;
    return instance;
}

void SecondTradeKit::asyncInit(const std::string& appKey, const std::string& secretKey, std::function<void()> success,
                               std::function<void()> /*failure*/) {
    ++initCount_;
    appKey_ = appKey;
    secretKey_ = secretKey;
    if (success) fnd::RunLoop::main().post(std::move(success));
}

bool SecondTradeKit::handleOpenURL(const std::string& url) {
    openedURLs_.push_back(url);
    return std::any_of(schemes_.begin(), schemes_.end(),
                       [&](const std::string& scheme) { return hasUrlScheme(url, scheme); });
}

void SecondTradeKit::openNavigationPage(const std::shared_ptr<ui::ViewController>& source, int jumpType,
                                        const fnd::Json& customParams) {
    opens_.push_back({OpenCall::Kind::Navigation, {}, source, jumpType, customParams});
}

void SecondTradeKit::openItemDetailPage(const std::string& sku, const std::shared_ptr<ui::ViewController>& source,
                                        int jumpType, const fnd::Json& customParams) {
    opens_.push_back({OpenCall::Kind::ItemBySku, sku, source, jumpType, customParams});
}

void SecondTradeKit::openURLPage(const std::string& url, const std::shared_ptr<ui::ViewController>& source,
                                 int jumpType, const fnd::Json& customParams) {
    opens_.push_back({OpenCall::Kind::Url, url, source, jumpType, customParams});
}

void SecondTradeKit::resetForTesting() { *this = SecondTradeKit(); }

}  // namespace kit
