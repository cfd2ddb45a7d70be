#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>

namespace ui {
class AlertView;
class Window;
}  // namespace ui

// Shows the top shown alert in a window of its own above the key window, as the platform's
// alert window does: a dimmed screen, a panel with the title, the message and the buttons.
// A tap on a button taps the alert's button of that index.
class AlertPresenter {
public:
    explicit AlertPresenter(gfx::Size screenSize);
    ~AlertPresenter();

    // Follows the shown alerts: builds the panel for a new top alert, drops it when none shows.
    void update();
    // The window showing an alert, none while no alert shows.
    std::shared_ptr<ui::Window> window() const;

private:
    void build(const std::shared_ptr<ui::AlertView>& alert);

    gfx::Size screenSize_;
    std::shared_ptr<ui::Window> window_;
    std::weak_ptr<ui::AlertView> shown_;
};
