#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class AlertView;
class ViewController;
}  // namespace ui

// System alerts shown by a view controller: the button taps go to one handler kept for the
// controller (replaced by the next alert it shows, kept while the controller lives).
using AlertClickHandler = std::function<void(long buttonIndex, ui::AlertView& alert)>;

// Keeps `handler` as the controller's alert handler, then shows a system alert with the title,
// message and cancel title whose further buttons are `otherButtonTitle` followed by
// `moreButtonTitles` up to the first missing one. Button indexes: cancel 0, the others from 1
// (from 0 without a cancel title). Returns the alert (none without a controller).
std::shared_ptr<ui::AlertView> showAlertWithTitle(const std::shared_ptr<ui::ViewController>& controller,
                                                  const std::string& title, const std::string& message,
                                                  AlertClickHandler handler,
                                                  const std::optional<std::string>& cancelButtonTitle,
                                                  const std::optional<std::string>& otherButtonTitle,
                                                  const std::vector<std::optional<std::string>>& moreButtonTitles = {});
// The alert's tap: calls the controller's handler (when set) with the index and the alert.
void alertViewClickedButtonAtIndex(const ui::ViewController& controller, ui::AlertView& alert, long buttonIndex);

void setAlertClickBlick(const std::shared_ptr<ui::ViewController>& controller, AlertClickHandler handler);
// The controller's handler (empty when none).
AlertClickHandler AlertClickBlick(const ui::ViewController& controller);

// The handlers of live controllers (a controller that is gone loses its handler).
class ViewControllerAlertHandlers {
public:
    static ViewControllerAlertHandlers& shared();
    void resetForTesting();

private:
    struct Entry;
    friend void setAlertClickBlick(const std::shared_ptr<ui::ViewController>&, AlertClickHandler);
    friend AlertClickHandler AlertClickBlick(const ui::ViewController&);
    friend std::shared_ptr<ui::AlertView> showAlertWithTitle(const std::shared_ptr<ui::ViewController>&,
                                                             const std::string&, const std::string&,
                                                             AlertClickHandler, const std::optional<std::string>&,
                                                             const std::optional<std::string>&,
                                                             const std::vector<std::optional<std::string>>&);
    Entry* find(const ui::ViewController& controller);
    std::shared_ptr<Entry> entryFor(const std::shared_ptr<ui::ViewController>& controller);
    void prune();
    std::vector<std::shared_ptr<Entry>> entries_;
};
