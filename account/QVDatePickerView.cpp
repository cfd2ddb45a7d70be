/*
 * Slides a date wheel up from the bottom edge of the key window and back down. show() raises the
 * transparent control and then adds the panel above it, so a tap beside the panel lands on the
 * control, which calls dismiss(). Each slide ends in a completion block that reports to the
 * delegate: the start date after opening, the wheel's date after closing.
 */
#include "account/QVDatePickerView.h"

#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/core/Window.h"

void QVDatePickerView::initWithFrame(const gfx::Rect&) {
    View::initWithFrame({});
    startDate_ = fnd::Date::now();
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                        ui::Autoresizing::FlexibleBottomMargin);
    datePicker_ = ui::DatePicker::create();
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
    datePicker_->setBackgroundColor(gfx::Color::white(1));
    datePicker_->setDate(startDate_);
    datePicker_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    addSubview(datePicker_);

    controlView_ = ui::Control::create();
    controlView_->setBackgroundColor(gfx::Color::clear());
    controlView_->setHidden(true);
    // This view owns the control and the control keeps the action, so a strong capture would tie
    // the two into a cycle.
    const std::weak_ptr<QVDatePickerView> weak = sharedAs<QVDatePickerView>();
    controlView_->addTarget(
        weak,
        [weak] {
            if (const auto self = weak.lock()) self->clickBackgroundView();
        },
        ui::ControlEvent::TouchUpInside);
    if (const auto window = ui::Window::keyWindow()) {
        controlView_->setFrame(window->bounds());
        controlView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        window->addSubview(controlView_);
    }
}

QVDatePickerView::~QVDatePickerView() {
    // The window holds the control as a subview too, so releasing controlView_ alone would leave
    // it there.
    if (controlView_) controlView_->removeFromSuperview();
}

void QVDatePickerView::setStartDate(std::optional<fnd::Date> date) {
    if (!date) return;
    startDate_ = *date;
    datePicker_->setDate(*date);
}

void QVDatePickerView::show() {
    const auto window = ui::Window::keyWindow();
    if (!window) return;
    controlView_->setHidden(false);
    window->bringSubviewToFront(controlView_);
    const auto bounds = window->bounds();
    // The slide starts just below the visible area: in a window 800 high the panel begins at y 800
    // and ends at 800 - 180 = 620.
    setFrame({0, bounds.maxY(), bounds.width(), kHeight});
    datePicker_->setFrame(this->bounds());
    window->addSubview(sharedAs<ui::View>());
    const auto self = sharedAs<QVDatePickerView>();
    ui::View::animate(
        kSlideDuration, [self, bottom = bounds.maxY()] { const auto frame = self->frame();
            self->setFrame({frame.minX(), bottom - kHeight, frame.width(), frame.height()}); },
        [self](bool) {
            if (const auto target = self->delegate()) target->datePickerViewDidShowWithDate(*self, self->startDate_);
        });
}

void QVDatePickerView::dismiss() {
    controlView_->setHidden(true);
    const auto parent = superview();
    // A panel without a parent uses its own lower edge as the target.
    const double bottom = parent ? parent->bounds().maxY() : frame().maxY();
    const auto self = sharedAs<QVDatePickerView>();
    ui::View::animate(
        kSlideDuration, [self, bottom] { const auto frame = self->frame();
            self->setFrame({frame.minX(), bottom, frame.width(), frame.height()}); },
        [self](bool) {
            if (const auto target = self->delegate())
                target->datePickerViewDidDismissWithDate(*self, self->datePicker_->date());
            // Removal waits for the end of the slide, otherwise the panel would vanish at once.
            self->removeFromSuperview();
        });
}
