/*
 * Holds a date and a separate count-down duration, and draws whichever the mode calls for as one
 * line of text between two rules. Dates set in code and dates picked by the user both go through
 * clamped(), and changing a limit sets the current date again so that it obeys the new range. Only
 * selectDate() sends an event.
 */
#include "platform/ui/controls/DatePicker.h"

#include "platform/foundation/date/DateFormat.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kSecondsPerDay = 86400;

const char* patternFor(DatePickerMode mode) {
    switch (mode) {
        case DatePickerMode::Time: return "HH:mm";
        case DatePickerMode::Date: return "yyyy-MM-dd";
        case DatePickerMode::DateAndTime: return "yyyy-MM-dd HH:mm";
        case DatePickerMode::CountDownTimer: return "HH:mm";
    }
    return "yyyy-MM-dd HH:mm";
}

}  // namespace

void DatePicker::initWithFrame(const gfx::Rect& frame) {
    Control::initWithFrame(frame.isEmpty() ? gfx::Rect{frame.origin, kSize} : frame);
    date_ = fnd::Date::now();
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    mode_ = mode;
    setNeedsDisplay();
}

fnd::Date DatePicker::clamped(fnd::Date date) const {
    if (minimum_ && date < *minimum_) date = *minimum_;
    if (maximum_ && date > *maximum_) date = *maximum_;
    return date;
}

void DatePicker::setDate(fnd::Date date) {
    // NaN compares false with both limits and would slip through clamped(), so non-finite dates
    // are turned away first.
    if (!std::isfinite(date.secondsSince1970())) return;
    date_ = clamped(date);
    setNeedsDisplay();
}

void DatePicker::setDate(fnd::Date date, bool /*animated*/) { setDate(date); }

void DatePicker::setMinimumDate(std::optional<fnd::Date> date) {
    // Refusing crossed limits keeps minimum_ <= maximum_, which clamped() relies on. An empty
    // value skips the test and lifts the limit.
    if (date && maximum_ && *date > *maximum_) return;
    minimum_ = date;
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<fnd::Date> date) {
    if (date && minimum_ && *date < *minimum_) return;
    maximum_ = date;
    setDate(date_);
}

void DatePicker::setMinuteInterval(int minutes) {
    // 15 is accepted; 45 is refused because 60 % 45 is 15. Testing for less than 1 first keeps
    // zero out of the modulo.
    if (minutes < 1 || minutes > 30 || 60 % minutes != 0) return;
    minuteInterval_ = minutes;
}

void DatePicker::setCountDownDuration(double seconds) {
    if (!std::isfinite(seconds)) return;
    // Rounds down to whole minutes, so 150 becomes 120, and caps at 86340, which is 23:59.
    countDown_ = std::clamp(std::floor(seconds / 60) * 60, 0.0, kSecondsPerDay - 60);
    setNeedsDisplay();
}

bool DatePicker::selectDate(fnd::Date date) {
    if (!std::isfinite(date.secondsSince1970())) return false;
    const fnd::Date next = clamped(date);
    // Compared after clamping: spinning past the maximum while already on it changes nothing and
    // sends no event.
    if (next == date_) return false;
    date_ = next;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

void DatePicker::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    // The duration is formatted as a moment that long after the 1970 epoch. UTC keeps a local
    // offset out of it, so 5400 seconds reads 01:30.
    const std::string text = mode_ == DatePickerMode::CountDownTimer
                                 ? fnd::formatDate(fnd::Date(countDown_), patternFor(mode_), fnd::TimeZone::utc())
                                 : fnd::formatDate(date_, patternFor(mode_));
    const gfx::Font font = gfx::Font::systemFont(21);
    const double height = gfx::TextMeasurer::current()->measure(text, font).size.height;
    context.setStrokeColor(gfx::Color::white(0.8));
    context.setLineWidth(0.5);
    context.strokeLine({b.minX(), b.midY() - height / 2 - 4}, {b.maxX(), b.midY() - height / 2 - 4});
    context.strokeLine({b.minX(), b.midY() + height / 2 + 4}, {b.maxX(), b.midY() + height / 2 + 4});
    context.drawText(text, font, gfx::Color::black(), {b.minX(), b.midY() - height / 2, b.width(), height},
                     gfx::TextAlignment::Center, gfx::LineBreakMode::Clip, 1);
}

}  // namespace ui
