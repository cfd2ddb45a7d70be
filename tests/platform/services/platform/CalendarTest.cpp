/*
 * Checks the calendar's access rules and its keeping of events and reminders. Saving and removing
 * return an optional error, so an empty result means success and has_value() means refusal. Access
 * is asked for by entity type and answered through the main run loop, and a save without it fails.
 * A successful save writes the new identifier into the caller's event, which is then the key for
 * finding and removing it.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/services/Calendar.h"
#include "tests/support/TestEnvironment.h"

using svc::Calendar;
using svc::CalendarEntityType;
using svc::CalendarEvent;

namespace {

CalendarEvent matchEvent() {
    CalendarEvent event;
    event.title = "A vs B";
    event.location = "Quorvex比赛提醒";
    event.startDate = 1797130800;
    event.endDate = event.startDate + 10;
    // An alarm has two optional-style places, an offset and a date: this one fills the first, the
    // reminder further down fills the second.
    event.alarms.push_back({-300.0, std::nullopt});
    return event;
}

}  // namespace

TEST(CalendarTest, AccessIsAnsweredOnTheMainLoopAndGatesSaving) {
    auto& calendar = Calendar::shared();
    CalendarEvent event = matchEvent();
    EXPECT_TRUE(calendar.saveEvent(event).has_value());
    calendar.setAccessAnswerForTesting(false);
    // Three states are told apart: not answered yet, refused and granted. A plain bool would
    // confuse the first two.
    std::optional<bool> granted;
    calendar.requestAccess(CalendarEntityType::Event, [&](bool g, const std::optional<fnd::Error>&) { granted = g; });
    EXPECT_FALSE(granted.has_value());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(granted, false);
    const auto error = calendar.saveEvent(event);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, Calendar::kCalendarErrorAccessDenied);
    // A refused save leaves the caller's event without an identifier.
    EXPECT_TRUE(event.eventIdentifier.empty());
}

TEST(CalendarTest, SavedEventIsFoundByItsIdentifierAndRemoved) {
    auto& calendar = Calendar::shared();
    // With no callback and no run of the loop, the save below must already pass: the grant counts
    // from the request, not from the delivery of its answer.
    calendar.requestAccess(CalendarEntityType::Event, nullptr);
    CalendarEvent event = matchEvent();
    ASSERT_FALSE(calendar.saveEvent(event).has_value());
    ASSERT_FALSE(event.eventIdentifier.empty());
    const auto found = calendar.eventWithIdentifier(event.eventIdentifier);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->endDate - found->startDate, 10);
    EXPECT_EQ(found->alarms, (std::vector<svc::CalendarAlarm>{{-300.0, std::nullopt}}));
    // The event named no calendar, so the save filled in the default one.
    EXPECT_EQ(found->calendarIdentifier, calendar.defaultCalendarForNewEvents());
    EXPECT_FALSE(calendar.removeEvent(event.eventIdentifier).has_value());
    EXPECT_FALSE(calendar.eventWithIdentifier(event.eventIdentifier).has_value());
    // A second removal is an error, as nothing has that identifier any more.
    EXPECT_TRUE(calendar.removeEvent(event.eventIdentifier).has_value());
    EXPECT_TRUE(calendar.removeEvent("").has_value());
}

TEST(CalendarTest, OlderSystemsSaveWithoutAskingAndRemindersNeedTheirOwnAccess) {
    auto& calendar = Calendar::shared();
    svc::CalendarReminder reminder{"", "A vs B", {{std::nullopt, 1797127190.0}}, ""};
    EXPECT_TRUE(calendar.saveReminder(reminder, true).has_value());
    calendar.setCanRequestAccessForTesting(false);
    EXPECT_FALSE(calendar.saveReminder(reminder, true).has_value());
    CalendarEvent event = matchEvent();
    EXPECT_FALSE(calendar.saveEvent(event).has_value());
    // Just one reminder: the save refused above left nothing behind.
    ASSERT_EQ(calendar.reminders().size(), 1u);
    EXPECT_EQ(calendar.reminders()[0].calendarIdentifier, calendar.defaultCalendarForNewReminders());
    EXPECT_EQ(calendar.events().size(), 1u);
}
