// The inside page's timers and match state.
#include "match/QVDetailViewController.h"

#include "core/StripNulls.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/date/DateFormat.h"

void QVDetailViewController::currentMatchPlayingState() {
    // Builds the match head and starts the update timer; built with the page's timers.
}

void QVDetailViewController::neiyeLivingDateFormate(const std::string& text) {
    if (auto begin = fnd::parseDate(text, "yyyy-MM-dd HH:mm:ss")) {
        neiyeLivingBeginTime = begin;
        return;
    }
    const std::string matchTime =
        neiyeContentAddResult.is_object() ? stripNullWithString(neiyeContentAddResult.value("match_time", fnd::Json()))
                                          : std::string();
    if (auto begin = fnd::parseDate(matchTime, "yyyy-MM-dd HH:mm")) neiyeLivingBeginTime = begin;
}

void QVDetailViewController::startUpdateTimer() {
    // The repeating score and text-live tick; built with the page's timers.
}

void QVDetailViewController::stopUpdateTimer() {
    if (updateTimer) updateTimer->invalidate();
    updateTimer.reset();
}
