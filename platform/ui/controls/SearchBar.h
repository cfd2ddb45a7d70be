#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controls/ControlTypes.h"
#include "platform/ui/controls/SearchBarDelegate.h"
#include "platform/ui/controls/TextInputTypes.h"
#include "platform/ui/core/View.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Button;
class TextField;

// A search field in a 44-point bar, with an optional cancel button ("取消") on its right.
// The field is a TextField subview whose events the bar turns into its delegate's calls: the
// begin/end questions and reports, each text change (searchBarTextDidChange, also when the text
// is set in code, as the platform does), the return key (searchBarSearchButtonClicked) and the
// cancel button (searchBarCancelButtonClicked). The bar takes first responder through its field.
class SearchBar : public View {
public:
    static constexpr double kHeight = 44;

    static std::shared_ptr<SearchBar> create(const gfx::Rect& frame = {}) { return make<SearchBar>(frame); }
    ~SearchBar() override;

    std::string className() const override { return "UISearchBar"; }

    std::string text() const;
    void setText(const std::string& text);
    std::optional<std::string> placeholder() const;
    void setPlaceholder(std::optional<std::string> placeholder);

    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool show);
    void setShowsCancelButton(bool show, bool animated);

    std::optional<gfx::Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<gfx::Color> color);
    const gfx::Image& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(gfx::Image image);
    void setSearchFieldBackgroundImage(gfx::Image image, ControlState state);
    gfx::Image searchFieldBackgroundImageForState(ControlState state) const;

    KeyboardType keyboardType() const;
    void setKeyboardType(KeyboardType type);
    ReturnKeyType returnKeyType() const;
    void setReturnKeyType(ReturnKeyType type);

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // The subviews.
    const std::shared_ptr<TextField>& searchField() const { return field_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }

    // First responder goes to the field.
    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // True while the field is the first responder.
    bool isFirstResponder() const;

    void layoutSubviews() override;
    gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, kHeight}; }
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

protected:
    friend class View;
    SearchBar() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    class FieldDelegate;
    void textDidChange();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::weak_ptr<SearchBarDelegate> delegate_;
    bool showsCancelButton_ = false;
    std::optional<gfx::Color> barTintColor_;
    gfx::Image backgroundImage_;
    std::map<ControlState, gfx::Image> fieldBackgrounds_;
};

}  // namespace ui
