#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controller/ControllerTypes.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class BarButtonItem;
class Button;
class Label;
class NavigationItem;

// Text attributes of a bar title.
struct TitleTextAttributes {
    std::optional<gfx::Color> color;
    std::optional<gfx::Font> font;
    std::optional<gfx::Color> shadowColor;
    gfx::Size shadowOffset;
};

// The bar at the top of a navigation controller: a stack of navigation items, the top one
// shown. Layout (points): left items from x 16 and right items from 16 before the right edge,
// 8 apart; a fixed space moves the next item by its width (a negative width pulls it towards
// the edge); the back button (the previous item's backBarButtonItem title, else its title,
// else "Back") comes first on the left unless hidden or replaced by left items; the title
// view (or a title label) is centred.
class NavigationBar : public View {
public:
    static std::shared_ptr<NavigationBar> create(const gfx::Rect& frame = {0, 0, 320, 44}) {
        return make<NavigationBar>(frame);
    }
    std::string className() const override { return "UINavigationBar"; }
    static constexpr double kHeight = 44;

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    std::shared_ptr<NavigationItem> backItem() const {
        return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
    }
    // Rebuilds the shown views from the top item (after its contents changed).
    void reloadItems();

    // The title shown (title view aside): the top item's title, else `fallbackTitle`.
    std::string displayedTitle() const;
    void setFallbackTitles(std::vector<std::string> titles) { fallbackTitles_ = std::move(titles); }
    // The back button's title, none when no back button shows.
    std::optional<std::string> backButtonTitle() const;
    // The shown views, for inspection and taps.
    const std::shared_ptr<Button>& backButton() const { return backButton_; }
    std::shared_ptr<View> viewForItem(const BarButtonItem& item) const;
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // ---- Appearance ----
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on) { translucent_ = on; }
    std::optional<gfx::Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<gfx::Color> color);
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes attributes);
    gfx::Image backgroundImage(BarMetrics metrics) const;
    void setBackgroundImage(gfx::Image image, BarMetrics metrics);
    const gfx::Image& shadowImage() const { return shadowImage_; }
    void setShadowImage(gfx::Image image) { shadowImage_ = std::move(image); }
    const gfx::Image& backIndicatorImage() const { return backIndicatorImage_; }
    void setBackIndicatorImage(gfx::Image image) { backIndicatorImage_ = std::move(image); }

    void layoutSubviews() override;

protected:
    friend class View;
    NavigationBar() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::shared_ptr<View> makeItemView(const std::shared_ptr<BarButtonItem>& item);
    void clearShown();

    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::vector<std::string> fallbackTitles_;
    std::vector<std::pair<std::shared_ptr<BarButtonItem>, std::shared_ptr<View>>> leftShown_;
    std::vector<std::pair<std::shared_ptr<BarButtonItem>, std::shared_ptr<View>>> rightShown_;
    std::shared_ptr<Button> backButton_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::function<void()> backAction_;
    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    std::optional<gfx::Color> barTintColor_;
    TitleTextAttributes titleAttributes_;
    std::map<BarMetrics, gfx::Image> backgroundImages_;
    gfx::Image shadowImage_;
    gfx::Image backIndicatorImage_;
};

}  // namespace ui
