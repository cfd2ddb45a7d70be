#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"

#include <map>
#include <optional>
#include <string>

namespace ui {

enum class ButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };

// A push button: title, title colour, title shadow colour, image, background image and
// attributed title per control state, laid out as the platform does (see
// platform/ui/README.md, "Button"). A state without its own value shows the normal state's.
//
// Type custom: white title, the picture darkened while highlighted and faded while disabled
// (unless the state has its own picture). Type system: the title in the tint colour (faded
// while highlighted, grey while disabled) and pictures drawn as templates in the tint colour.
// Both use the system font of 15 points, one line, truncated in the middle.
class Button : public Control {
public:
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom);
    // A custom button with a frame.
    static std::shared_ptr<Button> create(const gfx::Rect& frame);
    static std::shared_ptr<Button> buttonWithType(ButtonType type) { return create(type); }

    std::string className() const override { return "UIButton"; }
    ButtonType buttonType() const { return type_; }

    // Per-state values; none (or a null picture) clears the state's own value.
    void setTitle(std::optional<std::string> title, ControlState state);
    void setTitleColor(std::optional<gfx::Color> color, ControlState state);
    void setTitleShadowColor(std::optional<gfx::Color> color, ControlState state);
    void setImage(gfx::Image image, ControlState state);
    void setBackgroundImage(gfx::Image image, ControlState state);
    void setAttributedTitle(std::optional<gfx::AttributedString> title, ControlState state);

    // The value shown in `state`: its own, else the normal state's (colours: else the type's
    // default).
    std::optional<std::string> titleForState(ControlState state) const;
    std::optional<gfx::Color> titleColorForState(ControlState state) const;
    std::optional<gfx::Color> titleShadowColorForState(ControlState state) const;
    gfx::Image imageForState(ControlState state) const;
    gfx::Image backgroundImageForState(ControlState state) const;
    std::optional<gfx::AttributedString> attributedTitleForState(ControlState state) const;

    // The values of the current state.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::optional<gfx::Color> currentTitleColor() const { return titleColorForState(state()); }
    std::optional<gfx::Color> currentTitleShadowColor() const { return titleShadowColorForState(state()); }
    gfx::Image currentImage() const { return imageForState(state()); }
    gfx::Image currentBackgroundImage() const { return backgroundImageForState(state()); }
    std::optional<gfx::AttributedString> currentAttributedTitle() const { return attributedTitleForState(state()); }

    // The subviews showing the title and the picture (hidden while they have nothing).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    gfx::EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const gfx::EdgeInsets& insets);

    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on);
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool on);
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool on) { showsTouch_ = on; }

    // Layout, overridable: the background fills the bounds; the content rectangle is the
    // bounds less contentEdgeInsets; the picture and the title sit side by side (picture
    // first) aligned in it by the content alignments, each moved by its own edge insets.
    virtual gfx::Rect backgroundRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect contentRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect titleRectForContentRect(const gfx::Rect& contentRect) const;
    virtual gfx::Rect imageRectForContentRect(const gfx::Rect& contentRect) const;

    void layoutSubviews() override;
    // The picture and the one-line title side by side plus contentEdgeInsets, at least the
    // background picture's size.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    gfx::Size intrinsicContentSize() const override { return sizeThatFits({}); }
    void tintColorDidChange() override { updateContent(); }
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    friend class View;
    Button() = default;
    void initWithFrame(const gfx::Rect& frame) override;
    void stateDidChange() override { updateContent(); }

private:
    struct StateContent {
        std::optional<std::string> title;
        std::optional<gfx::Color> titleColor;
        std::optional<gfx::Color> titleShadowColor;
        gfx::Image image;
        gfx::Image backgroundImage;
        std::optional<gfx::AttributedString> attributedTitle;
    };
    struct Sizes {
        gfx::Size image;
        gfx::Size title;
    };

    // The state's own values, none when nothing was set for it.
    const StateContent* own(ControlState state) const;
    bool hasOwnImage(ControlState state) const;
    bool hasOwnBackgroundImage(ControlState state) const;
    gfx::Color defaultTitleColor(ControlState state) const;
    gfx::Image displayedImage(const gfx::Image& image, bool ownImage) const;
    Sizes sizesFor(const gfx::Rect& contentRect) const;
    gfx::Size naturalTitleSize() const;
    void updateContent();

    ButtonType type_ = ButtonType::Custom;
    std::map<ControlState, StateContent> content_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    gfx::EdgeInsets contentInsets_;
    gfx::EdgeInsets titleInsets_;
    gfx::EdgeInsets imageInsets_;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
    bool showsTouch_ = false;
};

}  // namespace ui
