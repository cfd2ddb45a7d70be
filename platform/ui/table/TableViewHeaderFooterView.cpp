/*
 * Builds a reusable header or footer from a content view, two labels that are made on first
 * request and an optional background. Adding a label or swapping the background asks for a layout
 * pass, and that pass sets the frames from the current bounds.
 */
#include "platform/ui/table/TableViewHeaderFooterView.h"

#include "platform/graphics/Font.h"
#include "platform/ui/controls/Label.h"

namespace ui {

void TableViewHeaderFooterView::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    contentView_ = View::create(bounds());
    addSubview(contentView_);
}

void TableViewHeaderFooterView::initWithReuseIdentifier(const std::string& reuseIdentifier) {
    reuseIdentifier_ = reuseIdentifier;
    setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
}

std::shared_ptr<Label> TableViewHeaderFooterView::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        textLabel_->setFont(gfx::Font::boldSystemFont(14));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewHeaderFooterView::detailTextLabel() {
    if (!detailTextLabel_) {
        detailTextLabel_ = Label::create();
        detailTextLabel_->setFont(gfx::Font::systemFont(12));
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

void TableViewHeaderFooterView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts it beneath contentView_, so the labels stay visible on top of it.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewHeaderFooterView::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Rect b = bounds();
    contentView_->setFrame(b);
    if (backgroundView_) backgroundView_->setFrame(b);
    // Reads the fields, not the getters, because a getter would create the missing label. A width
    // of 320 leaves 290 for the text, and a width under 30 gives 0 instead of a negative value.
    if (textLabel_) textLabel_->setFrame({15, 0, std::max(0.0, b.width() - 30), b.height()});
    if (detailTextLabel_) detailTextLabel_->setFrame({15, b.height() / 2, std::max(0.0, b.width() - 30), b.height() / 2});
}

}  // namespace ui
