#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/ui/core/View.h"

#include <memory>
#include <optional>

namespace ui {
class Control;
class DatePicker;
}  // namespace ui

class QVDatePickerView;

class QVDatePickerViewDelegate {
public:
    virtual ~QVDatePickerViewDelegate() = default;
    // When the panel has slid up: the date it opened on.
    virtual void datePickerViewDidShowWithDate(QVDatePickerView& picker, fnd::Date date) = 0;
    // When the panel has slid away: the date on the wheel.
    virtual void datePickerViewDidDismissWithDate(QVDatePickerView& picker, fnd::Date date) = 0;
};

// A 180-point panel with a date wheel that slides up from the bottom of the key window and
// slides away when the user taps anywhere outside it: closing it is the confirmation, and the
// date under the wheel then goes to the delegate. The transparent control that catches that
// tap stays in the key window, hidden, for the picker's life and leaves with it.
class QVDatePickerView : public ui::View {
public:
    static constexpr double kHeight = 180;
    static constexpr double kSlideDuration = 0.45;

    // The frame is ignored: the panel is placed by show().
    static std::shared_ptr<QVDatePickerView> create(const gfx::Rect& frame = {}) {
        return make<QVDatePickerView>(frame);
    }
    ~QVDatePickerView() override;

    fnd::Date startDate() const { return startDate_; }
    // None is ignored; a date moves the wheel there.
    void setStartDate(std::optional<fnd::Date> date);
    std::shared_ptr<QVDatePickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVDatePickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void show();
    void dismiss();
    void clickBackgroundView() { dismiss(); }

    const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<ui::Control>& controlView() const { return controlView_; }

protected:
    friend class ui::View;
    QVDatePickerView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    fnd::Date startDate_;
    std::weak_ptr<QVDatePickerViewDelegate> delegate_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ui::Control> controlView_;
};
