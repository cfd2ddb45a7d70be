/*
 * Builds the three labels of a leaderboard row once and refills them for each place shown. The
 * name label starts with no width, since filling the row fits it to its text and then puts the
 * value label at its right edge.
 */
#include "coins/GuessBankCell.h"

#include "core/ViewGeometry.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Label.h"

namespace {

// Both limits are 0-based and inclusive: 2 is the third place, 14 the fifteenth.
constexpr long kLastRed = 2;
constexpr long kLastGrey = 14;

gfx::Color valueRed() { return gfx::Color::rgb255(219, 48, 31); }

}  // namespace

void GuessBankCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    numberLabel = ui::Label::create({5, 5, 30, 30});
    numberLabel->setTextAlignment(gfx::TextAlignment::Center);
    nameLabel = ui::Label::create({40, 5, 0, 30});
    nameLabel->setBackgroundColor(gfx::Color::clear());
    valueLabel = ui::Label::create({40, 5, 200, 30});
    valueLabel->setTextColor(valueRed());
    for (const auto& label : {numberLabel, nameLabel, valueLabel}) {
        label->setFont(gfx::Font::systemFont(14));
        contentView()->addSubview(label);
    }
}

void GuessBankCell::creatCellContentWithTitle(const std::string& title, long index, const std::string& subValue) {
    const long place = index + 1;
    // Index 8 is place 9 and gives "09"; index 9 gives "10".
    numberLabel->setText(index <= 8 ? fnd::stringWithFormat("0%ld", place) : fnd::stringWithFormat("%ld", place));
    // Each branch sets both colours, because a reused cell still has those of its former place.
    if (index <= kLastRed) {
        numberLabel->setBackgroundColor(valueRed());
        numberLabel->setTextColor(gfx::Color::white(1));
    } else if (index <= kLastGrey) {
        numberLabel->setBackgroundColor(gfx::Color::rgb255(230, 230, 230));
        numberLabel->setTextColor(gfx::Color::black());
    } else {
        numberLabel->setBackgroundColor(gfx::Color::clear());
        numberLabel->setTextColor(gfx::Color::rgb255(76, 130, 192));
    }
    nameLabel->setText(title);
    // The text must be set before it is measured, and the width before the right edge is read.
    setWidth(*nameLabel, sizeOfLabelWid(*nameLabel).width + 5);
    valueLabel->setText(subValue);
    setLeft(*valueLabel, right(*nameLabel));
}
