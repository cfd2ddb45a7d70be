#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class View;

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };
enum class BarButtonSystemItem { Done = 0, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action,
                                 Organize, Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind,
                                 FastForward, Undo, Redo, PageCurl };

// A button on a navigation bar or toolbar: a title, an image, a custom view or a system item
// (the fixed space takes its width, which may be negative to pull its neighbour outwards).
// The action is a function with an owner held weakly (skipped once the owner is gone).
class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style = BarButtonItemStyle::Plain,
                                                    std::weak_ptr<const void> owner = {}, Action action = nullptr);
    static std::shared_ptr<BarButtonItem> withImage(gfx::Image image, BarButtonItemStyle style = BarButtonItemStyle::Plain,
                                                    std::weak_ptr<const void> owner = {}, Action action = nullptr);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, std::weak_ptr<const void> owner = {},
                                                         Action action = nullptr);
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) {
        title_ = std::move(title);
        changed();
    }
    const gfx::Image& image() const { return image_; }
    void setImage(gfx::Image image) {
        image_ = std::move(image);
        changed();
    }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style) { style_ = style; }
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        changed();
    }
    std::optional<gfx::Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<gfx::Color> color) { tintColor_ = color; }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isSpace() const {
        return systemItem_ == BarButtonSystemItem::FixedSpace || systemItem_ == BarButtonSystemItem::FlexibleSpace;
    }

    void setAction(std::weak_ptr<const void> owner, Action action);
    void setAction(Action action);
    // Called after the title, picture or enabled state changed: the bar showing the item updates its
    // button in place.
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }
    // Runs the action as a tap does (nothing when disabled).
    void sendAction();
    // The text a system item shows ("Done", "Cancel", ...; empty for pictures and spaces).
    static std::string systemTitle(BarButtonSystemItem item);

private:
    std::optional<std::string> title_;
    gfx::Image image_;
    std::shared_ptr<View> customView_;
    std::optional<BarButtonSystemItem> systemItem_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    double width_ = 0;
    bool enabled_ = true;
    std::optional<gfx::Color> tintColor_;
    long tag_ = 0;
    std::weak_ptr<const void> owner_;
    bool hasOwner_ = false;
    Action action_;
    std::function<void()> changeHandler_;

    void changed() const {
        if (changeHandler_) changeHandler_();
    }
};

}  // namespace ui
