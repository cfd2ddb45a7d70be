#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace svc {

enum class CalendarAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
enum class CalendarEntityType { Event, Reminder };

// An alarm: an offset from the event's start (negative = before), or an absolute moment.
struct CalendarAlarm {
    std::optional<double> relativeOffset;
    std::optional<double> absoluteDate;  // seconds since 1970
    bool operator==(const CalendarAlarm&) const = default;
};

struct CalendarEvent {
    std::string eventIdentifier;  // given when saved
    std::string title;
    std::string location;
    double startDate = 0;  // seconds since 1970
    double endDate = 0;
    std::vector<CalendarAlarm> alarms;
    std::string calendarIdentifier;
};

struct CalendarReminder {
    std::string identifier;  // given when saved
    std::string title;
    std::vector<CalendarAlarm> alarms;
    std::string calendarIdentifier;
};

// The user's calendar and reminders list (the event store). Kept in memory for the process.
// Access is asked for per entity type and answered, on the main loop, as tests script it
// (granted by default); without access, saves fail with kCalendarErrorAccessDenied. A store
// set up as an older system's (canRequestAccess() false) needs no access. Main thread only.
class Calendar {
public:
    using AccessCompletion = std::function<void(bool granted, const std::optional<fnd::Error>& error)>;

    static constexpr const char* kErrorDomain = "EKErrorDomain";
    static constexpr long kCalendarErrorAccessDenied = 29;
    static constexpr const char* kDefaultEventCalendar = "calendar-default";
    static constexpr const char* kDefaultReminderList = "reminders-default";

    static Calendar& shared();

    bool canRequestAccess() const { return canRequestAccess_; }
    CalendarAuthorizationStatus authorizationStatus(CalendarEntityType type) const;
    void requestAccess(CalendarEntityType type, AccessCompletion completion);

    std::string defaultCalendarForNewEvents() const { return kDefaultEventCalendar; }
    std::string defaultCalendarForNewReminders() const { return kDefaultReminderList; }

    // Saves (or updates, when it has an identifier) an event for this event only; gives it its
    // identifier.
    std::optional<fnd::Error> saveEvent(CalendarEvent& event);
    std::optional<CalendarEvent> eventWithIdentifier(const std::string& identifier) const;
    std::optional<fnd::Error> removeEvent(const std::string& identifier);
    // Saves a reminder; `commit` writes it at once (both are kept the same here).
    std::optional<fnd::Error> saveReminder(CalendarReminder& reminder, bool commit);

    // In the order they were first saved.
    const std::vector<CalendarEvent>& events() const { return events_; }
    const std::vector<CalendarReminder>& reminders() const { return reminders_; }
    int accessRequests() const { return accessRequests_; }

    void setCanRequestAccessForTesting(bool can) { canRequestAccess_ = can; }
    // How access requests are answered.
    void setAccessAnswerForTesting(bool granted, std::optional<fnd::Error> error = std::nullopt);
    void setAuthorizationStatusForTesting(CalendarEntityType type, CalendarAuthorizationStatus status);
    // Saves fail with this error (none: they succeed).
    void setSaveErrorForTesting(std::optional<fnd::Error> error) { saveError_ = std::move(error); }

    void resetForTesting() { *this = Calendar(); }

private:
    Calendar() = default;
    std::optional<fnd::Error> checkWritable(CalendarEntityType type) const;
    std::string newIdentifier();
    std::vector<CalendarEvent>::iterator findEvent(const std::string& identifier);

    bool canRequestAccess_ = true;
    CalendarAuthorizationStatus eventStatus_ = CalendarAuthorizationStatus::NotDetermined;
    CalendarAuthorizationStatus reminderStatus_ = CalendarAuthorizationStatus::NotDetermined;
    bool answerGranted_ = true;
    std::optional<fnd::Error> answerError_;
    std::optional<fnd::Error> saveError_;
    std::vector<CalendarEvent> events_;
    std::vector<CalendarReminder> reminders_;
    int accessRequests_ = 0;
    int nextIdentifier_ = 1;
};

}  // namespace svc
