/*
 * Keeps events and reminders in memory behind a scripted access check. requestAccess() settles the
 * status of an entity type, and saves and removals pass through checkWritable() before they touch
 * a list. Events and reminders draw their identifiers from one counter, and callers get errors as
 * return values, with an empty optional for success.
 */
#include "platform/services/Calendar.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"

namespace svc {

Calendar& Calendar::shared() {
    static Calendar instance;
    return instance;
}

CalendarAuthorizationStatus Calendar::authorizationStatus(CalendarEntityType type) const {
    return type == CalendarEntityType::Event ? eventStatus_ : reminderStatus_;
}

void Calendar::setAuthorizationStatusForTesting(CalendarEntityType type, CalendarAuthorizationStatus status) {
    (type == CalendarEntityType::Event ? eventStatus_ : reminderStatus_) = status;
}

void Calendar::setAccessAnswerForTesting(bool granted, std::optional<fnd::Error> error) {
    answerGranted_ = granted;
    answerError_ = std::move(error);
}

void Calendar::requestAccess(CalendarEntityType type, AccessCompletion completion) {
    ++accessRequests_;
    auto& status = type == CalendarEntityType::Event ? eventStatus_ : reminderStatus_;
    // The scripted answer settles only an undetermined status; later requests report the status
    // already set. An answer of granted together with an error counts as Denied.
    if (status == CalendarAuthorizationStatus::NotDetermined) {
        status = answerGranted_ && !answerError_ ? CalendarAuthorizationStatus::Authorized
                                                 : CalendarAuthorizationStatus::Denied;
    }
    const bool granted = status == CalendarAuthorizationStatus::Authorized;
    const auto error = status == CalendarAuthorizationStatus::Authorized ? std::nullopt : answerError_;
    if (!completion) return;
    // The status has changed by now, but the completion runs in a later turn of the main loop,
    // with the outcome captured here.
    fnd::RunLoop::main().post([completion = std::move(completion), granted, error] { completion(granted, error); });
}

std::optional<fnd::Error> Calendar::checkWritable(CalendarEntityType type) const {
    // The scripted save error comes first, so it is returned even when access is granted.
    if (saveError_) return saveError_;
    if (canRequestAccess_ && authorizationStatus(type) != CalendarAuthorizationStatus::Authorized) {
        return fnd::Error{kErrorDomain, kCalendarErrorAccessDenied, "The user has denied access to this data.",
                          nullptr};
    }
    return std::nullopt;
}

// Gives calendar-item-1, calendar-item-2 and so on; resetForTesting() starts the count again.
std::string Calendar::newIdentifier() { return "calendar-item-" + std::to_string(nextIdentifier_++); }

std::vector<CalendarEvent>::iterator Calendar::findEvent(const std::string& identifier) {
    return std::find_if(events_.begin(), events_.end(),
                        [&](const CalendarEvent& event) { return event.eventIdentifier == identifier; });
}

std::optional<fnd::Error> Calendar::saveEvent(CalendarEvent& event) {
    if (auto error = checkWritable(CalendarEntityType::Event)) return error;
    if (event.calendarIdentifier.empty()) event.calendarIdentifier = kDefaultEventCalendar;
    // A known identifier replaces the event in place, which keeps the order of events(). An empty
    // or unknown one, such as that of a removed event, is overwritten with a new identifier in the
    // caller's object, and the event is appended.
    if (const auto it = findEvent(event.eventIdentifier); !event.eventIdentifier.empty() && it != events_.end()) {
        *it = event;
    } else {
        event.eventIdentifier = newIdentifier();
        events_.push_back(event);
    }
    return std::nullopt;
}

std::optional<CalendarEvent> Calendar::eventWithIdentifier(const std::string& identifier) const {
    for (const auto& event : events_) {
        // The caller gets a copy; changes to it reach the store only through saveEvent().
        if (event.eventIdentifier == identifier) return event;
    }
    return std::nullopt;
}

std::optional<fnd::Error> Calendar::removeEvent(const std::string& identifier) {
    if (auto error = checkWritable(CalendarEntityType::Event)) return error;
    const auto it = findEvent(identifier);
    if (identifier.empty() || it == events_.end()) {
        return fnd::Error{kErrorDomain, 11, "The event does not belong to this calendar.", nullptr};
    }
    events_.erase(it);
    return std::nullopt;
}

std::optional<fnd::Error> Calendar::saveReminder(CalendarReminder& reminder, bool /*commit*/) {
    if (auto error = checkWritable(CalendarEntityType::Reminder)) return error;
    // The identifier is replaced on each save, so saving one reminder twice stores two entries;
    // there is no update as in saveEvent().
    reminder.identifier = newIdentifier();
    if (reminder.calendarIdentifier.empty()) reminder.calendarIdentifier = kDefaultReminderList;
    reminders_.push_back(reminder);
    return std::nullopt;
}

}  // namespace svc
