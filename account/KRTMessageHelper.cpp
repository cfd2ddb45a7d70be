#include "account/KRTMessageHelper.h"

KRTMessageHelper& KRTMessageHelper::sharedInstacetype() {
    static KRTMessageHelper helper;
    return helper;
}

void KRTMessageHelper::signRequestWithForced(bool forced) {
    ++signRequests;
    if (forced) ++forcedSignRequests;
}
