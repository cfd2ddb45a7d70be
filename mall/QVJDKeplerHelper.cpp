#include "mall/QVJDKeplerHelper.h"

#include "net/ServiceKeys.h"
#include "platform/kits/SecondTradeKit.h"

void QVJDKeplerHelper::registerJDKepler() {
    kit::SecondTradeKit::shared().asyncInit(ServiceKeys::value("secondTradeKitAppKey"),
                                            ServiceKeys::value("secondTradeKitSecret"), nullptr, nullptr);
}

bool QVJDKeplerHelper::handleOpenURL(const std::string& url) { return kit::SecondTradeKit::shared().handleOpenURL(url); }
