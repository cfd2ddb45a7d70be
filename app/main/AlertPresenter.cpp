/*
 * Mirrors the top alert into one window, rebuilt whole whenever that alert changes. update()
 * compares the top alert with the one it last built for, then keeps the window, calls build() or
 * drops it. Button taps travel back to the alert through the main loop, and a later update() picks
 * up what they changed.
 */
#include "app/main/AlertPresenter.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"

#include <algorithm>

namespace {

constexpr double kPanelWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kTextInset = 16;

// Measures the wrapped text at 270 - 2 * 16 = 238 points wide under a generous height limit, then
// rounds the height up so a fraction of a point can't cut the last line.
std::shared_ptr<ui::Label> alertPanelLabel(const std::string& text, const gfx::Font& font, double top) {
    auto label = ui::Label::create({kTextInset, top, kPanelWidth - 2 * kTextInset, 0});
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(gfx::TextAlignment::Center);
    const gfx::Size fitted = label->sizeThatFits({kPanelWidth - 2 * kTextInset, 10000});
    label->setFrame({kTextInset, top, kPanelWidth - 2 * kTextInset, std::ceil(fitted.height)});
    return label;
}

}  // namespace

AlertPresenter::AlertPresenter(gfx::Size screenSize) : screenSize_(screenSize) {}

AlertPresenter::~AlertPresenter() = default;

std::shared_ptr<ui::Window> AlertPresenter::window() const { return window_; }

void AlertPresenter::update() {
    const auto top = ui::AlertView::topAlert();
    if (top && top->isVisible()) {
        // An expired weak pointer locks to null and so differs from any live alert, which forces a
        // rebuild.
        if (shown_.lock() != top) build(top);
        return;
    }
    window_.reset();
    shown_.reset();
}

void AlertPresenter::build(const std::shared_ptr<ui::AlertView>& alert) {
    shown_ = alert;
    window_ = ui::Window::create({0, 0, screenSize_.width, screenSize_.height});
    window_->setWindowLevel(ui::kWindowLevelAlert);
    window_->setBackgroundColor(gfx::Color::white(0, 0.4));

    auto panel = ui::View::create({});
    panel->setBackgroundColor(gfx::Color::white(0.97));
    panel->layer()->setCornerRadius(7);
    panel->setClipsToBounds(true);
    // y is the running bottom edge. With a 21-point title and a 16-point message it goes 20, 47,
    // 63, and then 83 where the buttons start.
    double y = 20;
    if (!alert->title().empty()) {
        auto title = alertPanelLabel(alert->title(), gfx::Font::boldSystemFont(17), y);
        y = title->frame().origin.y + title->frame().size.height + 6;
        panel->addSubview(title);
    }
    if (!alert->message().empty()) {
        auto message = alertPanelLabel(alert->message(), gfx::Font::systemFont(13), y);
        y = message->frame().origin.y + message->frame().size.height;
        panel->addSubview(message);
    }
    y += 20;
    const long count = alert->numberOfButtons();
    // Two buttons share one row at 135 points each; any other count stacks at full width, with
    // tops at y, y + 44, y + 88.
    const bool sideBySide = count == 2;
    // Held weakly because the posted tap may run after the alert is gone; it then does nothing.
    const std::weak_ptr<ui::AlertView> weakAlert = alert;
    for (long index = 0; index < count; ++index) {
        const double width = sideBySide ? kPanelWidth / 2 : kPanelWidth;
        const double x = sideBySide ? width * static_cast<double>(index) : 0;
        const double top = sideBySide ? y : y + kButtonHeight * static_cast<double>(index);
        auto button = ui::Button::create(ui::ButtonType::System);
        button->setFrame({x, top, width, kButtonHeight});
        button->setTitle(alert->buttonTitleAtIndex(index), ui::ControlStates::Normal);
        button->setBackgroundColor(gfx::Color::white(0.97));
        button->addTarget(std::weak_ptr<const void>(alert), std::function<void()>([weakAlert, index] {
                              // After the touch delivery: the tap rebuilds or drops this window.
                              fnd::RunLoop::main().post([weakAlert, index] {
                                  if (const auto target = weakAlert.lock()) target->tapButtonAtIndex(index);
                              });
                          }),
                          ui::ControlEvent::TouchUpInside);
        panel->addSubview(button);
    }
    const double buttonsHeight = kButtonHeight * static_cast<double>(sideBySide ? 1 : count);
    const double height = y + buttonsHeight;
    // Centred vertically, but never higher than 20 points from the top: a 127-point panel on a
    // 568-point screen starts at 220.5.
    panel->setFrame({(screenSize_.width - kPanelWidth) / 2, std::max(20.0, (screenSize_.height - height) / 2), kPanelWidth, height});
    window_->addSubview(panel);
}
