/*
 * Stores what describes one tab, along with the numbered kinds of system tab. The item is a plain
 * value holder: its setters change a field and notify nobody. ViewController makes one on first
 * use, and its setTabBarItem() is what calls itemsChanged() on a parent tab bar controller when
 * the whole item is replaced.
 */
#pragma once

#include "platform/graphics/Image.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

// Values count up from More = 0 to MostViewed = 11, so inserting or reordering a name renumbers
// those after it.
enum class TabBarSystemItem { More = 0, Favorites, Featured, TopRated, Recents, Contacts, History, Bookmarks, Search,
                              Downloads, MostRecent, MostViewed };

// A tab of a tab bar: title, picture, selected picture, badge and tag.
class TabBarItem {
public:
    TabBarItem() = default;
    TabBarItem(std::optional<std::string> title, gfx::Image image, long tag)
        : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}
    // Leaves tag_ at its default of 0.
    TabBarItem(std::optional<std::string> title, gfx::Image image, gfx::Image selectedImage)
        : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const gfx::Image& image() const { return image_; }
    void setImage(gfx::Image image) { image_ = std::move(image); }
    // The selected picture (the normal one when none is set).
    const gfx::Image& selectedImage() const { return selectedImage_.isNull() ? image_ : selectedImage_; }
    // A null image brings the fallback back: selectedImage() then returns image_ again.
    void setSelectedImage(gfx::Image image) { selectedImage_ = std::move(image); }
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> badge) { badge_ = std::move(badge); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    std::optional<std::string> title_;
    gfx::Image image_;
    gfx::Image selectedImage_;
    std::optional<std::string> badge_;
    long tag_ = 0;
    bool enabled_ = true;
};

}  // namespace ui
