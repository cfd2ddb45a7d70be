#include "video/KRTTvConfigHelper.h"

#include "net/ServiceKeys.h"
#include "platform/kits/TVPlayerKit.h"

KRTTvConfigHelper& KRTTvConfigHelper::sharedInstance() {
    static KRTTvConfigHelper helper;
    return helper;
}

void KRTTvConfigHelper::regsiterSDK() { kit::TVPlayerKit::shared().registerApp(ServiceKeys::value("tvKitAppKey"), nullptr); }
