#include "account/KRTMessageHelper.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

KRTMessageHelper& KRTMessageHelper::sharedInstacetype() {
    static KRTMessageHelper helper;
    return helper;
}

void KRTMessageHelper::signRequestWithForced(bool forced) {
    ++signRequests;
    if (forced) ++forcedSignRequests;
}

void KRTMessageHelper::setCountOfIsNeedRead(bool needRead) {
    needRead_ = needRead;
    fnd::RunLoop::main().post(
        [] { fnd::NotificationCenter::defaultCenter().post(kMessageActivityNotification); });
}

void KRTMessageHelper::addToNeedReadMessageFromDictionary(const fnd::Json& message) {
    if (!message.is_object()) return;
    fnd::RunLoop::main().post([] { sharedInstacetype().setCountOfIsNeedRead(true); });
}

void KRTMessageHelper::resetForTesting() {
    auto& helper = sharedInstacetype();
    helper.needRead_ = false;
    helper.signRequests = 0;
    helper.forcedSignRequests = 0;
}
