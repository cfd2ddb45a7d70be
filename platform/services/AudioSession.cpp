/*
 * Records the session's category and active flag in one process-wide object; both setters report
 * success.
 */
#include "platform/services/AudioSession.h"

namespace svc {

AudioSession& AudioSession::sharedInstance() {
    static AudioSession instance;
    return instance;
}

bool AudioSession::setCategory(Category category) {
    category_ = category;
    // Counts calls, so setting the same category again adds one.
    ++categoryChanges_;
    return true;
}

bool AudioSession::setActive(bool active) {
    active_ = active;
    return true;
}

void AudioSession::resetForTesting() {
    category_ = Category::SoloAmbient;
    active_ = false;
    categoryChanges_ = 0;
}

}  // namespace svc
