#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/ui/controls/Control.h"

#include <optional>

namespace ui {

enum class DatePickerMode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

// The spinning-wheel date picker, 320 x 216 points. The date stays within minimumDate and
// maximumDate (when set). The user's spin is driven by selectDate(), which clamps, sends
// ValueChanged when the date changed; setting the date in code sends nothing.
class DatePicker : public Control {
public:
    static constexpr gfx::Size kSize{320, 216};

    static std::shared_ptr<DatePicker> create(const gfx::Rect& frame = {}) { return make<DatePicker>(frame); }

    std::string className() const override { return "UIDatePicker"; }

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);
    fnd::Date date() const { return date_; }
    void setDate(fnd::Date date);
    void setDate(fnd::Date date, bool animated);
    // Setting a limit moves the date inside it; a minimum after the maximum is ignored.
    const std::optional<fnd::Date>& minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<fnd::Date> date);
    const std::optional<fnd::Date>& maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<fnd::Date> date);
    // 1 to 30 and a divisor of 60; other values are ignored.
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int minutes);
    // Seconds, for the count-down mode (0 to 86399, a whole number of minutes).
    double countDownDuration() const { return countDown_; }
    void setCountDownDuration(double seconds);

    // The user spinning the wheels to `date`: true when the value changed (and was announced).
    bool selectDate(fnd::Date date);

    gfx::Size sizeThatFits(gfx::Size) const override { return kSize; }
    gfx::Size intrinsicContentSize() const override { return kSize; }
    // The chosen value as text in the middle of the wheels.
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

protected:
    friend class View;
    DatePicker() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    fnd::Date clamped(fnd::Date date) const;

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    fnd::Date date_;
    std::optional<fnd::Date> minimum_;
    std::optional<fnd::Date> maximum_;
    int minuteInterval_ = 1;
    double countDown_ = 0;
};

}  // namespace ui
