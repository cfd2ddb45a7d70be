#pragma once

#include "platform/ui/theme/ThemeColorTable.h"
#include "platform/ui/theme/ThemePicker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Posted (sender: the theme manager) on the main thread after a theme change, once every
// bound property shows the new theme.
inline constexpr const char* kThemeChangedNotification = "kThemeChangedNotification";

// The day/night theme engine: the current theme ("NORMAL" or "NIGHT") and the bindings of
// view properties to theme pickers. A binding holds its target weakly and lasts as long as
// the target (or until it is bound again under the same slot, or unbound); it applies the
// picker at once and again after every theme change. Main thread only.
//
// The chosen theme is kept in the user defaults, so the program starts in the theme it
// ended in. Unless told not to, a change also sets the status bar style (light content at
// night, the default style by day).
class ThemeManager {
public:
    static constexpr const char* kDefaultsKey = "ThemeManagerCurrentTheme";

    static ThemeManager& sharedManager();

    const std::string& currentTheme();
    bool isNight() { return currentTheme() == kThemeNight; }
    // Switches to "NORMAL" or "NIGHT": re-applies every live binding, sets the status bar
    // (see above) and posts kThemeChangedNotification. The current theme again changes
    // nothing; another name is refused (false).
    bool setCurrentTheme(const std::string& theme);

    bool changesStatusBar() const { return changesStatusBar_; }
    void setChangesStatusBar(bool changes) { changesStatusBar_ = changes; }

    // Binds `slot` of `target` (a property name such as "backgroundColor") to `apply`,
    // replacing an earlier binding of the same slot, and applies it now.
    template <typename T>
    void bind(const std::shared_ptr<T>& target, std::string slot, std::function<void(T&, const std::string&)> apply);
    // A colour property: `setter` gets the picker's colour (nothing happens for none).
    template <typename T>
    void bindColor(const std::shared_ptr<T>& target, std::string slot, ColorPicker picker,
                   std::function<void(T&, const gfx::Color&)> setter);
    // An image property.
    template <typename T>
    void bindImage(const std::shared_ptr<T>& target, std::string slot, ImagePicker picker,
                   std::function<void(T&, const gfx::Image&)> setter);

    template <typename T>
    void unbind(const std::shared_ptr<T>& target, const std::string& slot) {
        unbindOwner(std::weak_ptr<const void>(target), &slot);
    }
    template <typename T>
    void unbindAll(const std::shared_ptr<T>& target) {
        unbindOwner(std::weak_ptr<const void>(target), nullptr);
    }
    template <typename T>
    bool isBound(const std::shared_ptr<T>& target, const std::string& slot) const {
        return findBinding(std::weak_ptr<const void>(target), slot) != nullptr;
    }

    // The number of bindings whose target is alive (dead ones are dropped first).
    std::size_t bindingCount();

    void resetForTesting();

private:
    struct Binding {
        std::weak_ptr<const void> owner;
        std::string slot;
        std::function<void(const std::string&)> apply;
    };

    ThemeManager() = default;
    void addBinding(std::weak_ptr<const void> owner, std::string slot, std::function<void(const std::string&)> apply);
    void unbindOwner(const std::weak_ptr<const void>& owner, const std::string* slot);
    const Binding* findBinding(const std::weak_ptr<const void>& owner, const std::string& slot) const;
    void prune();

    std::string theme_;
    bool themeLoaded_ = false;
    bool changesStatusBar_ = true;
    std::vector<Binding> bindings_;
    std::size_t pruneThreshold_ = kFirstPruneThreshold;
    static constexpr std::size_t kFirstPruneThreshold = 64;
};

template <typename T>
void ThemeManager::bind(const std::shared_ptr<T>& target, std::string slot,
                        std::function<void(T&, const std::string&)> apply) {
    if (!target || !apply) return;
    std::weak_ptr<T> weak = target;
    addBinding(std::weak_ptr<const void>(target), std::move(slot),
               [weak, apply = std::move(apply)](const std::string& theme) {
                   if (auto strong = weak.lock()) apply(*strong, theme);
               });
}

template <typename T>
void ThemeManager::bindColor(const std::shared_ptr<T>& target, std::string slot, ColorPicker picker,
                             std::function<void(T&, const gfx::Color&)> setter) {
    if (!picker || !setter) return;
    bind<T>(target, std::move(slot),
            [picker = std::move(picker), setter = std::move(setter)](T& object, const std::string& theme) {
                if (const auto color = picker(theme)) setter(object, *color);
            });
}

template <typename T>
void ThemeManager::bindImage(const std::shared_ptr<T>& target, std::string slot, ImagePicker picker,
                             std::function<void(T&, const gfx::Image&)> setter) {
    if (!picker || !setter) return;
    bind<T>(target, std::move(slot),
            [picker = std::move(picker), setter = std::move(setter)](T& object, const std::string& theme) {
                setter(object, picker(theme));
            });
}

}  // namespace ui
