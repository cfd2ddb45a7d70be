#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;
class AlertView;
class Window;

// Draws what the platform shows above the key window, each in a window of its own as the
// platform's alert window does:
// - the top shown alert: a dimmed screen and a centred panel with the title, the message and
//   the buttons;
// - the top shown sheet: a dimmed screen and, along the bottom, the title and the buttons in one
//   group with the cancel button in a group of its own below;
// - the shown edit menu (or the shown popup menu, which the edit menu's place serves): a dark
//   bar of its items at the menu's target, over a window that lets
//   every other touch through.
// Alert and sheet are stacked in the order they were shown (the later on top) and take every
// touch; the menu lies under them. A tap on a drawn button taps that button of the alert, sheet
// or menu (after the touch has been delivered).
class OverlayPresenter {
public:
    explicit OverlayPresenter(gfx::Size screenSize);
    ~OverlayPresenter();

    // Follows what shows: builds the window of a new top alert, top sheet or changed menu, drops
    // the windows of what no longer shows.
    void update();
    // The windows on screen, back to front.
    std::vector<std::shared_ptr<Window>> windows() const;
    // The top alert's or sheet's window, which takes every touch; none while neither shows.
    std::shared_ptr<Window> modalWindow() const;
    // The window that gets a touch starting at `point` (screen points); none means the key
    // window. A touch outside the shown menu hides the menu and goes on to the window below, as
    // a touch elsewhere does on the phone.
    std::shared_ptr<Window> windowForTouchAt(gfx::Point point);
    // The back gesture: cancels the top sheet (its cancel button, else a dismissal without one)
    // or hides the menu. True when the gesture is used up here: also while an alert is on top,
    // which only its buttons end.
    bool cancelTop();

private:
    void followAlert();
    void followSheet();
    void followMenu();
    std::shared_ptr<Window> dimmedWindow() const;
    std::shared_ptr<Window> buildAlert(const std::shared_ptr<AlertView>& alert) const;
    std::shared_ptr<Window> buildSheet(const std::shared_ptr<ActionSheet>& sheet) const;
    std::shared_ptr<Window> buildMenu(const gfx::Rect& bar, const std::vector<std::string>& titles) const;
    gfx::Rect menuBarFrame(const std::vector<std::string>& titles) const;

    gfx::Size screenSize_;
    std::weak_ptr<AlertView> alert_;
    std::shared_ptr<Window> alertWindow_;
    std::weak_ptr<ActionSheet> sheet_;
    std::shared_ptr<Window> sheetWindow_;
    std::shared_ptr<Window> menuWindow_;
    gfx::Rect menuBar_;
    std::vector<std::string> menuTitles_;
};

}  // namespace ui
