/*
 * Keeps a button's titles, colours and pictures by control state and shows the current ones
 * through a background image view, an image view and a label. The content setters write to
 * content_ and call updateContent, which looks up the values for the current state, hands them to
 * the subviews and asks for layout. layoutSubviews and sizeThatFits then measure what the subviews
 * hold, not content_, so a change to the content has to pass through updateContent before it
 * affects any size.
 */
#include "platform/ui/controls/Button.h"

#include "platform/ui/controls/ImageEffects.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kTitleFontSize = 15;
// A factor on the tint's own alpha, not a replacement for it: a tint with alpha 0.5 is drawn at
// 0.1 while highlighted.
constexpr double kHighlightedTitleAlpha = 0.2;

using States = ControlState;

// A one-dimensional placement of `size` in [start, start + length) by an alignment.
double place(double start, double length, double size, ContentVerticalAlignment alignment) {
    // With start 10, length 100 and size 20, top gives 10, bottom gives 90 and centre gives 50.
    // Fill can begin at the start because the callers have already stretched a non-empty size to
    // the full length.
    switch (alignment) {
        case ContentVerticalAlignment::Top:
        case ContentVerticalAlignment::Fill: return start;
        case ContentVerticalAlignment::Bottom: return start + length - size;
        case ContentVerticalAlignment::Center: break;
    }
    return start + (length - size) / 2;
}

}  // namespace

std::shared_ptr<Button> Button::create(ButtonType type) {
    auto button = make<Button>();
    // type_ is Custom until this assignment, so the colours and the rendering mode of the picture
    // have to be worked out again afterwards for the real type.
    button->type_ = type;
    button->updateContent();
    return button;
}

std::shared_ptr<Button> Button::create(const gfx::Rect& frame) { return make<Button>(frame); }

void Button::initWithFrame(const gfx::Rect& frame) {
    Control::initWithFrame(frame);
    backgroundView_ = ImageView::create();
    imageView_ = ImageView::create();
    titleLabel_ = Label::create();
    titleLabel_->setFont(gfx::Font::systemFont(kTitleFontSize));
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::TruncateMiddle);
    // The order of this list is the stacking order, back to front: background, picture, title.
    // Each one stays hidden until layoutSubviews finds that it has something to show.
    for (const auto& v : {std::static_pointer_cast<View>(backgroundView_), std::static_pointer_cast<View>(imageView_),
                          std::static_pointer_cast<View>(titleLabel_)}) {
        v->setHidden(true);
        addSubview(v);
    }
    updateContent();
}

// ---- Per-state values ----

const Button::StateContent* Button::own(ControlState state) const {
    // Matches the whole state: a button both highlighted and disabled does not pick up a value set
    // for highlighted alone. Using find rather than the index operator keeps a lookup from adding
    // an entry.
    const auto it = content_.find(state);
    return it == content_.end() ? nullptr : &it->second;
}

// The first value set for a state creates its entry, and the other fields stay unset and keep
// falling back. Content is refreshed whichever state was given, since a normal value may be the
// one on show in another state.
void Button::setTitle(std::optional<std::string> title, ControlState state) {
    content_[state].title = std::move(title);
    updateContent();
}

void Button::setTitleColor(std::optional<gfx::Color> color, ControlState state) {
    content_[state].titleColor = color;
    updateContent();
}

void Button::setTitleShadowColor(std::optional<gfx::Color> color, ControlState state) {
    content_[state].titleShadowColor = color;
    updateContent();
}

void Button::setImage(gfx::Image image, ControlState state) {
    content_[state].image = std::move(image);
    updateContent();
}

void Button::setBackgroundImage(gfx::Image image, ControlState state) {
    content_[state].backgroundImage = std::move(image);
    updateContent();
}

void Button::setAttributedTitle(std::optional<gfx::AttributedString> title, ControlState state) {
    content_[state].attributedTitle = std::move(title);
    updateContent();
}

std::optional<std::string> Button::titleForState(ControlState state) const {
    if (const auto* c = own(state); c && c->title) return c->title;
    if (const auto* n = own(States{ControlStates::Normal})) return n->title;
    return std::nullopt;
}

// Disabled is tested before highlighted, so a button in both states gets the grey. A custom button
// is white in every state.
gfx::Color Button::defaultTitleColor(ControlState state) const {
    if (type_ == ButtonType::Custom) return gfx::Color::white();
    if (state & ControlStates::Disabled) return gfx::Color::white(0.56);
    const gfx::Color tint = tintColor();
    if (state & ControlStates::Highlighted) return tint.withAlpha(tint.a * kHighlightedTitleAlpha);
    return tint;
}

std::optional<gfx::Color> Button::titleColorForState(ControlState state) const {
    if (const auto* c = own(state); c && c->titleColor) return c->titleColor;
    // The normal entry may exist with only a title or a picture in it, so its colour is checked
    // too before the type's default is used. The result therefore holds a colour in every case.
    if (const auto* n = own(States{ControlStates::Normal}); n && n->titleColor) return n->titleColor;
    return defaultTitleColor(state);
}

std::optional<gfx::Color> Button::titleShadowColorForState(ControlState state) const {
    if (const auto* c = own(state); c && c->titleShadowColor) return c->titleShadowColor;
    if (const auto* n = own(States{ControlStates::Normal})) return n->titleShadowColor;
    return std::nullopt;
}

bool Button::hasOwnImage(ControlState state) const {
    const auto* c = own(state);
    return c && !c->image.isNull();
}

bool Button::hasOwnBackgroundImage(ControlState state) const {
    const auto* c = own(state);
    return c && !c->backgroundImage.isNull();
}

gfx::Image Button::imageForState(ControlState state) const {
    // A null picture counts as not set, so setting one for a state brings the normal picture back
    // rather than showing nothing.
    if (hasOwnImage(state)) return own(state)->image;
    if (const auto* n = own(States{ControlStates::Normal})) return n->image;
    return {};
}

gfx::Image Button::backgroundImageForState(ControlState state) const {
    if (hasOwnBackgroundImage(state)) return own(state)->backgroundImage;
    if (const auto* n = own(States{ControlStates::Normal})) return n->backgroundImage;
    return {};
}

std::optional<gfx::AttributedString> Button::attributedTitleForState(ControlState state) const {
    if (const auto* c = own(state); c && c->attributedTitle) return c->attributedTitle;
    if (const auto* n = own(States{ControlStates::Normal})) return n->attributedTitle;
    return std::nullopt;
}

// ---- Look ----

void Button::setContentEdgeInsets(const gfx::EdgeInsets& insets) {
    contentInsets_ = insets;
    // Insets change only frames, not what the subviews hold, so a layout pass is enough.
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const gfx::EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const gfx::EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool on) {
    adjustsWhenHighlighted_ = on;
    updateContent();
}

void Button::setAdjustsImageWhenDisabled(bool on) {
    adjustsWhenDisabled_ = on;
    updateContent();
}

// A picture set for the state itself is shown as it is; only one borrowed from the normal state is
// altered. Darkening is for custom buttons, fading for every type. A custom button both
// highlighted and disabled is darkened, not faded, while adjustsWhenHighlighted_ is on.
gfx::Image Button::displayedImage(const gfx::Image& image, bool ownImage) const {
    if (image.isNull() || ownImage) return image;
    const ControlState s = state();
    if (type_ == ButtonType::Custom && (s & ControlStates::Highlighted) && adjustsWhenHighlighted_) {
        return darkenedImage(image);
    }
    if ((s & ControlStates::Disabled) && adjustsWhenDisabled_) return fadedImage(image);
    return image;
}

void Button::updateContent() {
    // Work done before initWithFrame has created the label can reach this method, for instance
    // through stateDidChange, when there is no subview to fill yet.
    if (!titleLabel_) return;  // still being built
    const ControlState s = state();
    // An attributed title wins over a plain one, even when the plain one belongs to the state
    // itself and the attributed one comes from normal.
    if (auto attributed = currentAttributedTitle()) {
        titleLabel_->setAttributedText(std::move(attributed));
    } else {
        titleLabel_->setText(currentTitle().value_or(""));
    }
    titleLabel_->setTextColor(currentTitleColor().value_or(gfx::Color::white()));
    titleLabel_->setShadowColor(currentTitleShadowColor());

    gfx::Image image = displayedImage(currentImage(), hasOwnImage(s));
    // Only the automatic mode is turned into a template; a picture with an explicit rendering mode
    // keeps it.
    if (type_ != ButtonType::Custom && image.renderingMode() == gfx::Image::RenderingMode::Automatic) {
        image = image.withRenderingMode(gfx::Image::RenderingMode::AlwaysTemplate);
    }
    imageView_->setImage(image);
    if (type_ != ButtonType::Custom) {
        // Stays empty in the normal state, which clears the tint left by an earlier highlighted or
        // disabled one. In both states at once the two lines below assign the same colour, the
        // disabled grey.
        std::optional<gfx::Color> imageTint;
        if (s & ControlStates::Disabled) imageTint = defaultTitleColor(s);
        if (s & ControlStates::Highlighted) imageTint = defaultTitleColor(s);
        imageView_->setTintColor(imageTint);
    }
    backgroundView_->setImage(displayedImage(currentBackgroundImage(), hasOwnBackgroundImage(s)));
    setNeedsLayout();
}

// ---- Layout ----

gfx::Rect Button::backgroundRectForBounds(const gfx::Rect& bounds) const { return bounds; }

gfx::Rect Button::contentRectForBounds(const gfx::Rect& bounds) const { return bounds.inset(contentInsets_); }

gfx::Size Button::naturalTitleSize() const {
    // Without text the title must add nothing, not even a line's height, to the button's size.
    if (titleLabel_->text().empty()) return {0, 0};
    return titleLabel_->sizeThatFits({0, 0});
}

// The picture takes its width first and the title gets what remains. In a content rectangle 100
// wide without insets, a picture 30 wide leaves 70, so a title that wants 90 is cut to 70.
Button::Sizes Button::sizesFor(const gfx::Rect& contentRect) const {
    const gfx::Image image = imageView_->image();
    const gfx::Rect imageArea = contentRect.inset(imageInsets_);
    const gfx::Rect titleArea = contentRect.inset(titleInsets_);
    gfx::Size imageSize = image.isNull() ? gfx::Size{} : image.size();
    // Insets larger than the content make the area negative; std::clamp needs an upper bound not
    // below the lower one, hence the inner max.
    imageSize.width = std::clamp(imageSize.width, 0.0, std::max(0.0, imageArea.width()));
    imageSize.height = std::clamp(imageSize.height, 0.0, std::max(0.0, imageArea.height()));
    gfx::Size titleSize;
    if (!titleLabel_->text().empty()) {
        const double available = std::max(0.0, titleArea.width() - imageSize.width);
        // A single line is measured without the available width and cut down afterwards, while a
        // title of several lines is measured against that width so its height allows for wrapping.
        const bool oneLine = titleLabel_->numberOfLines() == 1;
        titleSize = titleLabel_->sizeThatFits({oneLine ? 0.0 : available, 0});
        titleSize.width = std::min(titleSize.width, available);
        titleSize.height = std::min(titleSize.height, std::max(0.0, titleArea.height()));
    }
    return {imageSize, titleSize};
}

gfx::Rect Button::imageRectForContentRect(const gfx::Rect& contentRect) const {
    const Sizes sizes = sizesFor(contentRect);
    const gfx::Rect area = contentRect.inset(imageInsets_);
    gfx::Size size = sizes.image;
    const double group = sizes.image.width + sizes.title.width;
    double x = area.minX();
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left: break;
        case ContentHorizontalAlignment::Right: x = area.maxX() - group; break;
        // Picture and title are centred as one group. With an area 200 wide, a picture of 30 and a
        // title of 70, the group starts at 50, and titleRectForContentRect puts the title at 80.
        case ContentHorizontalAlignment::Center: x = area.minX() + (area.width() - group) / 2; break;
        case ContentHorizontalAlignment::Fill:
            // The picture is stretched across only when there is no title; beside a title it keeps
            // its width at the left edge.
            if (sizes.title.width <= 0 && size.width > 0) size.width = area.width();
            break;
    }
    // The height test keeps a missing picture at zero size instead of stretching it.
    if (contentVerticalAlignment() == ContentVerticalAlignment::Fill && size.height > 0) size.height = area.height();
    const double y = place(area.minY(), area.height(), size.height, contentVerticalAlignment());
    return {x, y, size.width, size.height};
}

gfx::Rect Button::titleRectForContentRect(const gfx::Rect& contentRect) const {
    const Sizes sizes = sizesFor(contentRect);
    const gfx::Rect area = contentRect.inset(titleInsets_);
    gfx::Size size = sizes.title;
    const double group = sizes.image.width + sizes.title.width;
    double x = area.minX() + sizes.image.width;
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left: break;
        // The title ends at the right edge of its own area. With equal title and picture insets,
        // the picture, placed by the group's width, ends just where the title begins.
        case ContentHorizontalAlignment::Right: x = area.maxX() - size.width; break;
        case ContentHorizontalAlignment::Center:
            x = area.minX() + (area.width() - group) / 2 + sizes.image.width;
            break;
        case ContentHorizontalAlignment::Fill:
            // The title fills everything to the right of the picture, and never gets a negative
            // width.
            if (size.width > 0) size.width = std::max(0.0, area.width() - sizes.image.width);
            break;
    }
    if (contentVerticalAlignment() == ContentVerticalAlignment::Fill && size.height > 0) size.height = area.height();
    const double y = place(area.minY(), area.height(), size.height, contentVerticalAlignment());
    return {x, y, size.width, size.height};
}

void Button::layoutSubviews() {
    Control::layoutSubviews();
    const gfx::Rect b = bounds();
    backgroundView_->setFrame(backgroundRectForBounds(b));
    backgroundView_->setHidden(backgroundView_->image().isNull());
    // Done on every pass, so the background returns to the bottom even if another subview was put
    // beneath it since.
    sendSubviewToBack(backgroundView_);
    // The frames come from the virtual rectangle methods, so a subclass can move a part by
    // overriding one of them.
    const gfx::Rect content = contentRectForBounds(b);
    imageView_->setFrame(imageRectForContentRect(content));
    imageView_->setHidden(imageView_->image().isNull());
    titleLabel_->setFrame(titleRectForContentRect(content));
    titleLabel_->setHidden(titleLabel_->text().empty());
}

// Ignores the proposed size as well as the title and picture insets. A picture of 20 by 20, a
// title of 60 by 18 and content insets of 10 on each side give 100 by 40; a background picture of
// 120 by 30 then raises this to 120 by 40.
gfx::Size Button::sizeThatFits(gfx::Size) const {
    const gfx::Image image = imageView_->image();
    const gfx::Size imageSize = image.isNull() ? gfx::Size{} : image.size();
    const gfx::Size titleSize = naturalTitleSize();
    gfx::Size size{imageSize.width + titleSize.width + contentInsets_.left + contentInsets_.right,
                   std::max(imageSize.height, titleSize.height) + contentInsets_.top + contentInsets_.bottom};
    const gfx::Image background = backgroundView_->image();
    if (!background.isNull()) {
        size.width = std::max(size.width, background.size().width);
        size.height = std::max(size.height, background.size().height);
    }
    return size;
}

bool Button::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    return !isAncestorSingleTap(recognizer);
}

}  // namespace ui
