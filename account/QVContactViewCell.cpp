/*
 * Creates a title label and a text field on first access and lays them side by side, both centred
 * vertically. getText reads straight from the field, so the cell keeps no copy that could fall
 * behind the typing.
 */
#include "account/QVContactViewCell.h"

#include "core/AppConfig.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"

namespace {

constexpr double kContactTitleLeft = 15;
constexpr double kContactTitleWidth = 85;
constexpr double kContactFieldRight = 8;
constexpr double kContactFieldHeight = 25;

}  // namespace

const std::shared_ptr<ui::Label>& QVContactViewCell::titleLabel() {
    if (titleLabel_) return titleLabel_;
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(AppConfig::fontCustomWithSize(15));
    contentView()->addSubview(titleLabel_);
    return titleLabel_;
}

const std::shared_ptr<ui::TextField>& QVContactViewCell::textField() {
    if (textField_) return textField_;
    textField_ = ui::TextField::create();
    textField_->setFont(AppConfig::fontCustomWithSize(15));
    contentView()->addSubview(textField_);
    return textField_;
}

std::string QVContactViewCell::getText() { return textField()->text(); }

void QVContactViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // Only the height is measured; the fixed width makes the fields of all rows start at the same
    // place.
    const double titleHeight = titleLabel()->sizeThatFits({kContactTitleWidth, 0}).height;
    const double middle = bounds.size.height / 2;
    titleLabel()->setFrame({kContactTitleLeft, middle - titleHeight / 2, kContactTitleWidth, titleHeight});
    // The field starts at 100 (15 + 85) and takes the rest less the right margin: 267 points in a
    // 375-wide row.
    const double fieldLeft = kContactTitleLeft + kContactTitleWidth;
    textField()->setFrame({fieldLeft, middle - kContactFieldHeight / 2, bounds.size.width - kContactFieldRight - fieldLeft,
                           kContactFieldHeight});
}
