/*
 * Keeps the current theme and pushes it into bound properties through stored appliers. The theme
 * is read from the user defaults on first use; addBinding() applies it at once, and
 * setCurrentTheme() stores a new one, runs the appliers, sets the status bar and posts the
 * notification last. Bindings hold their owners weakly, so dead ones stay in the list until
 * prune() or an unbinding removes them.
 */
#include "platform/ui/theme/ThemeManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/app/Application.h"

#include <algorithm>

namespace ui {

namespace {

bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    // Compares the ownership blocks, not the objects, so it needs no lock and still matches after
    // the owner has died.
    return !a.owner_before(b) && !b.owner_before(a);
}

bool isTheme(const std::string& name) { return name == kThemeNormal || name == kThemeNight; }

}  // namespace

ThemeManager& ThemeManager::sharedManager() {
    static ThemeManager* const manager = new ThemeManager();
    return *manager;
}

const std::string& ThemeManager::currentTheme() {
    if (!themeLoaded_) {
        themeLoaded_ = true;
        const auto stored = fnd::UserDefaults::standard().stringForKey(kDefaultsKey);
        // A missing or unknown stored name falls back to the day theme.
        theme_ = stored && isTheme(*stored) ? *stored : kThemeNormal;
    }
    return theme_;
}

bool ThemeManager::setCurrentTheme(const std::string& theme) {
    if (!isTheme(theme)) return false;
    if (theme == currentTheme()) return true;
    theme_ = theme;
    fnd::UserDefaults::standard().setString(theme, kDefaultsKey);
    prune();
    // Appliers may bind or unbind while they run: work on a copy.
    const std::vector<Binding> bindings = bindings_;
    for (const auto& binding : bindings) {
        // Checked again for each binding, as an earlier applier may have released this target.
        if (!binding.owner.expired()) binding.apply(theme_);
    }
    if (changesStatusBar_) {
        Application::sharedApplication().setStatusBarStyle(theme_ == kThemeNight ? StatusBarStyle::LightContent
                                                                                  : StatusBarStyle::Default);
    }
    fnd::NotificationCenter::defaultCenter().post(kThemeChangedNotification, this);
    return true;
}

void ThemeManager::addBinding(std::weak_ptr<const void> owner, std::string slot,
                              std::function<void(const std::string&)> apply) {
    unbindOwner(owner, &slot);
    if (bindings_.size() >= pruneThreshold_) {
        prune();
        // Doubling keeps sweeps rare as the list grows: 64 bindings with 10 dead leave 54, so the
        // next sweep waits for 108.
        pruneThreshold_ = std::max(kFirstPruneThreshold, bindings_.size() * 2);
    }
    const std::string theme = currentTheme();
    // `apply` is copied, not moved, because it is called below; calling it from the vector would
    // be risky, as it may add bindings itself and move the elements.
    bindings_.push_back(Binding{std::move(owner), std::move(slot), apply});
    apply(theme);
}

void ThemeManager::unbindOwner(const std::weak_ptr<const void>& owner, const std::string* slot) {
    std::erase_if(bindings_, [&](const Binding& b) {
        // A null slot matches every slot of the owner.
        return sameOwner(b.owner, owner) && (!slot || b.slot == *slot);
    });
}

const ThemeManager::Binding* ThemeManager::findBinding(const std::weak_ptr<const void>& owner,
                                                       const std::string& slot) const {
    for (const auto& b : bindings_) {
        if (!b.owner.expired() && sameOwner(b.owner, owner) && b.slot == slot) return &b;
    }
    return nullptr;
}

void ThemeManager::prune() {
    std::erase_if(bindings_, [](const Binding& b) { return b.owner.expired(); });
}

std::size_t ThemeManager::bindingCount() {
    prune();
    return bindings_.size();
}

void ThemeManager::resetForTesting() {
    theme_.clear();
    themeLoaded_ = false;
    changesStatusBar_ = true;
    bindings_.clear();
    pruneThreshold_ = kFirstPruneThreshold;
}

}  // namespace ui
