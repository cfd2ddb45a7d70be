/*
 * Creates one alert on first request, under a lock, and hands it to later callers, whose own
 * arguments are then ignored, the delegate included. The alert lives until resetForTesting drops
 * it.
 */
#include "ui/SingleShowAlert.h"

#include "platform/ui/alert/AlertView.h"

#include <mutex>

namespace {

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// Returns a reference to the stored pointer itself, so callers must hold instanceMutex for as long
// as they use it.
std::shared_ptr<ui::AlertView>& SingleShowAlert::instance() {
    static std::shared_ptr<ui::AlertView> alert;
    return alert;
}

std::shared_ptr<ui::AlertView> SingleShowAlert::sharedWithTitle(const std::string& title, const std::string& message,
                                                                std::weak_ptr<ui::AlertViewDelegate> delegate,
                                                                const std::optional<std::string>& cancelButtonTitle,
                                                                const std::optional<std::string>& otherButtonTitle) {
    const std::lock_guard lock(instanceMutex());
    auto& alert = instance();
    if (!alert) {
        std::vector<std::string> others;
        // Without a second title the list stays empty, rather than holding an empty entry.
        if (otherButtonTitle) others.push_back(*otherButtonTitle);
        alert = ui::AlertView::create(title, message, std::move(delegate), cancelButtonTitle, std::move(others));
    }
    return alert;
}

void SingleShowAlert::resetForTesting() {
    const std::lock_guard lock(instanceMutex());
    instance().reset();
}
