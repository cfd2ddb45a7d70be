/*
 * Declares the view that holds the tab items, their buttons and the selected index, along with the
 * bar's look. The owner sets the items and a selection handler, hears of taps through the handler
 * and answers with setSelectedIndex to move the highlight.
 */
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controller/ControllerTypes.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Control;
class TabBarItem;

// The bar of tabs at the bottom of a tab bar controller (49 points high): one equal-width
// button per item; a tap on one calls the selection handler with its index.
class TabBar : public View {
public:
    // Goes through make because the constructor is protected; View is a friend for that reason.
    static std::shared_ptr<TabBar> create(const gfx::Rect& frame = {0, 0, 320, 49}) { return make<TabBar>(frame); }
    std::string className() const override { return "UITabBar"; }
    // TabBarController also uses this height for the bar's frame, the content's height and the
    // scroll inset.
    static constexpr double kHeight = 49;

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    // Null while nothing is selected.
    std::shared_ptr<TabBarItem> selectedItem() const;
    // Moves the highlight without calling the selection handler.
    void setSelectedIndex(long index);
    // The button of the item at `index` (for taps), none when out of range.
    std::shared_ptr<Control> itemButton(long index) const;

    // There is one handler; setting another replaces it.
    void setSelectionHandler(std::function<void(long index)> handler) { onSelect_ = std::move(handler); }

    std::optional<gfx::Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<gfx::Color> color);
    std::optional<gfx::Color> selectedImageTintColor() const { return selectedImageTintColor_; }
    // Only stored: titles take the new tint at the next selection or layout.
    void setSelectedImageTintColor(std::optional<gfx::Color> color) { selectedImageTintColor_ = color; }
    bool isTranslucent() const { return translucent_; }
    // Does no layout itself. TabBarController reads the flag when it lays out, to decide whether
    // content may run under the bar.
    void setTranslucent(bool on) { translucent_ = on; }
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }
    const gfx::Image& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(gfx::Image image) { backgroundImage_ = std::move(image); }
    const gfx::Image& selectionIndicatorImage() const { return selectionIndicatorImage_; }
    void setSelectionIndicatorImage(gfx::Image image) { selectionIndicatorImage_ = std::move(image); }
    const gfx::Image& shadowImage() const { return shadowImage_; }
    void setShadowImage(gfx::Image image) { shadowImage_ = std::move(image); }

    void layoutSubviews() override;

protected:
    friend class View;
    TabBar() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::vector<std::shared_ptr<TabBarItem>> items_;
    // Parallel to items_: setItems rebuilds both, and the same index must refer to the same tab.
    std::vector<std::shared_ptr<Control>> buttons_;
    // -1 means no selection.
    long selected_ = -1;
    std::function<void(long)> onSelect_;
    std::optional<gfx::Color> barTintColor_;
    std::optional<gfx::Color> selectedImageTintColor_;
    bool translucent_ = true;
    BarStyle barStyle_ = BarStyle::Default;
    gfx::Image backgroundImage_;
    gfx::Image selectionIndicatorImage_;
    gfx::Image shadowImage_;
};

}  // namespace ui
