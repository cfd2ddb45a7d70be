#include "account/QVFeedbackPushObject.h"

#include "platform/foundation/Log.h"

namespace {
int& feedbackRequests() {
    static int count = 0;
    return count;
}
}  // namespace

void QVFeedbackPushObject::performPushAfterRequestWithViewController(const std::shared_ptr<ui::ViewController>&) {
    ++feedbackRequests();
    fnd::log("feedback: the feedback service is not available in this build");
}

int QVFeedbackPushObject::requestCount() { return feedbackRequests(); }

void QVFeedbackPushObject::resetForTesting() { feedbackRequests() = 0; }
