/*
 * Lays out two captioned number fields and reads them back as integers on request. initWithStyle
 * creates both lines and then calls awakeFromNib, which fills in the starting texts and needs the
 * fields to exist. The numbers have no copy outside the fields, so a getter returns what is typed
 * at that moment.
 */
#include "forum/QVVoteInfoTableViewCell.h"

#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

#include <cstdlib>

namespace {

// One caption and its field, on a line of the row.
std::shared_ptr<ui::TextField> voteSettingLine(ui::View& content, double top, const char* caption) {
    auto label = QVLabel::create({8, top, 120, 30});
    label->setFont(gfx::Font::systemFont(15));
    label->setText(caption);
    content.addSubview(label);
    auto field = ui::TextField::create({132, top, 60, 30});
    field->setFont(gfx::Font::systemFont(15));
    field->setTextAlignment(gfx::TextAlignment::Center);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    content.addSubview(field);
    return field;
}

void prepareVoteField(const std::shared_ptr<ui::TextField>& field, const char* text) {
    field->setText(text);
    field->layer()->setBorderWidth(0.5);
    field->layer()->setBorderColor(gfx::Color::lightGray());
    ui::bindTextColor(field, "TEXT");
    field->setTintColor(gfx::Color::blue());
}

}  // namespace

// strtol stops at the first character that is no digit, so "12天" gives 12, while a number too
// large for long is clamped to its limit.
long integerValueOfText(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

void QVVoteInfoTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    // The first line covers 8 to 38 and the second 46 to 76, which leaves 8 below it within
    // kHeight, 84.
    maxSelectionLabel_ = voteSettingLine(*contentView(), 8, "最多可选项");
    daysLabel_ = voteSettingLine(*contentView(), 46, "投票天数");
    awakeFromNib();
}

void QVVoteInfoTableViewCell::awakeFromNib() {
    prepareVoteField(maxSelectionLabel_, "1");
    prepareVoteField(daysLabel_, "2");
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

long QVVoteInfoTableViewCell::maxSelection() const { return integerValueOfText(maxSelectionLabel_->text()); }

long QVVoteInfoTableViewCell::days() const { return integerValueOfText(daysLabel_->text()); }
