/*
 * Builds an option row from a text field and a delete button and passes their events on through
 * deleteAction and textEndEditing. initWithStyle creates the controls before it calls
 * awakeFromNib, which styles the field and makes the row its delegate. The setters write straight
 * into those controls and so need them too.
 */
#include "forum/QVVotePostTableViewCell.h"

#include "platform/graphics/AttributedString.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/theme/ThemeBindings.h"

void QVVotePostTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    const double width = contentView()->bounds().size.width;
    // At a content width of 320 the field spans 8 to 276 and the button 280 to 310.
    titleText_ = ui::TextField::create({8, 6, width - 52, 34});
    titleText_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    titleText_->setFont(gfx::Font::systemFont(15));
    contentView()->addSubview(titleText_);
    deleteBtn_ = ui::Button::create(gfx::Rect{width - 40, 8, 30, 30});
    deleteBtn_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    deleteBtn_->setTitle(std::string("－"), ui::ControlStates::Normal);
    deleteBtn_->setTitleColor(gfx::Color::red(), ui::ControlStates::Normal);
    deleteBtn_->setHidden(true);
    // The cell owns the button and the button keeps this handler, so a strong pointer here would
    // form a cycle and the cell would never be freed.
    const std::weak_ptr<QVVotePostTableViewCell> weak = sharedAs<QVVotePostTableViewCell>();
    deleteBtn_->addTarget(
        weak, [weak] { if (const auto self = weak.lock()) self->deleteActionTapped(); }, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(deleteBtn_);
    awakeFromNib();
}

void QVVotePostTableViewCell::awakeFromNib() {
    ui::bindTextColor(titleText_, "TEXT");
    titleText_->layer()->setBorderWidth(0.5);
    titleText_->layer()->setBorderColor(gfx::Color::lightGray());
    titleText_->setBackgroundColor(gfx::Color::clear());
    titleText_->setTintColor(gfx::Color::blue());
    titleText_->setDelegate(sharedAs<ui::TextFieldDelegate>());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void QVVotePostTableViewCell::setTitle(const std::string& title) {
    title_ = title;
    titleText_->setText(title);
    const bool addRow = title == kAddTitle;
    // Both states are written out in full because a reused row may change from one to the other.
    // With the field disabled, a tap on the add row goes to the table as a selection.
    titleText_->setTextAlignment(addRow ? gfx::TextAlignment::Center : gfx::TextAlignment::Left);
    titleText_->setEnabled(!addRow);
    titleText_->setUserInteractionEnabled(!addRow);
}

void QVVotePostTableViewCell::setPlaceHolder(const std::string& placeHolder) {
    placeHolder_ = placeHolder;
    titleText_->setAttributedPlaceholder(
        gfx::AttributedString(placeHolder, gfx::TextAttributes{.color = gfx::Color::lightGray()}));
}

void QVVotePostTableViewCell::setShowDelete(bool show) {
    showDelete_ = show;
    deleteBtn_->setHidden(!show);
}

void QVVotePostTableViewCell::deleteActionTapped() {
    if (deleteAction) deleteAction();
}

void QVVotePostTableViewCell::textFieldDidEndEditing(ui::TextField& field) {
    // This runs when editing ends, not at each keystroke, so text still being typed has not
    // reached the owner.
    if (!field.text().empty() && textEndEditing) textEndEditing(field.text());
}
