/*
 * Builds and fills one line-up row that serves two uses, a pair of team names or a pair of
 * players. Both sets of labels are created once and share the two halves of the row; each fill
 * method first switches which set is visible, then writes its texts. Layout reads that visibility
 * back to size the dividing line, so a change of use also asks for a new layout.
 */
#include "stats/FootballLiveUpCell.h"

#include "core/AppConfig.h"
#include "stats/FootballLiveUpModule.h"
#include "ui/QVLabel.h"

namespace {

std::shared_ptr<QVLabel> playerLabel(ui::View& half, gfx::TextAlignment alignment) {
    auto label = QVLabel::create();
    label->setTextAlignment(alignment);
    label->setTextColor(gfx::Color::rgb255(130, 130, 130));
    label->setFont(AppConfig::fontCustomWithSize(12));
    half.addSubview(label);
    return label;
}

std::shared_ptr<QVLabel> titleLabel(ui::View& half) {
    auto label = QVLabel::create();
    label->setTextAlignment(gfx::TextAlignment::Center);
    half.addSubview(label);
    return label;
}

}  // namespace

// The line is added after the two halves, so it lies above them. Frames are left to
// layoutSubviews, which knows the row's width.
void FootballLiveUpCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cellLeftV = ui::View::create();
    cellRightV = ui::View::create();
    contentView()->addSubview(cellLeftV);
    contentView()->addSubview(cellRightV);
    cellLeftTitle = titleLabel(*cellLeftV);
    cellRightTitle = titleLabel(*cellRightV);
    cellLeftPos = playerLabel(*cellLeftV, gfx::TextAlignment::Right);
    cellLeftName = playerLabel(*cellLeftV, gfx::TextAlignment::Center);
    cellLeftNumber = playerLabel(*cellLeftV, gfx::TextAlignment::Left);
    cellRightPos = playerLabel(*cellRightV, gfx::TextAlignment::Right);
    cellRightName = playerLabel(*cellRightV, gfx::TextAlignment::Center);
    cellRightNumber = playerLabel(*cellRightV, gfx::TextAlignment::Left);
    cellLineV = ui::View::create();
    cellLineV->setBackgroundColor(gfx::Color::rgb255(130, 130, 130));
    contentView()->addSubview(cellLineV);
}

// The hidden flag of the titles is the only record of the row's use; layoutSubviews reads it from
// the left title, so both titles and all six player labels must change together.
void FootballLiveUpCell::showTitles(bool titles) {
    cellLeftTitle->setHidden(!titles);
    cellRightTitle->setHidden(!titles);
    for (const auto& label : {cellLeftPos, cellLeftName, cellLeftNumber, cellRightPos, cellRightName, cellRightNumber}) {
        label->setHidden(titles);
    }
    // The dividing line's length depends on the use, and a reused cell may switch use without
    // changing size.
    setNeedsLayout();
}

void FootballLiveUpCell::creatCellContentWithLeftTitle(const std::string& leftTitle, const std::string& rightTitle) {
    showTitles(true);
    cellLeftTitle->setText(leftTitle);
    cellRightTitle->setText(rightTitle);
}

void FootballLiveUpCell::creatCellContentWithLeftItem(const FootballLiveUpItem* leftItem,
                                                      const FootballLiveUpItem* rightItem) {
    showTitles(false);
    // A missing player or an absent text is written as an empty string rather than skipped, since
    // a reused cell would otherwise keep the former player's text.
    const auto fill = [](const FootballLiveUpItem* player, QVLabel& position, QVLabel& name, QVLabel& number) {
        position.setText(player ? player->itemPosition_long_cn.value_or("") : "");
        name.setText(player ? player->itemPlayer_name_cn.value_or("") : "");
        number.setText(player ? player->itemShirt_number.value_or("") : "");
    };
    fill(leftItem, *cellLeftPos, *cellLeftName, *cellLeftNumber);
    fill(rightItem, *cellRightPos, *cellRightName, *cellRightNumber);
}

void FootballLiveUpCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    const double half = width / 2;
    cellLeftV->setFrame({0, 0, half, 40});
    cellRightV->setFrame({half, 0, half, 40});
    // Each label's frame is relative to its own half, so the same numbers serve both sides. With a
    // width of 320 a half is 160: position 0 to 40, name 40 to 120, number 120 to 160.
    for (const auto& [title, pos, name, number] :
         {std::tuple{cellLeftTitle, cellLeftPos, cellLeftName, cellLeftNumber},
          std::tuple{cellRightTitle, cellRightPos, cellRightName, cellRightNumber}}) {
        title->setFrame({0, 0, half, 40});
        pos->setFrame({0, 0, half / 4, 40});
        name->setFrame({half / 4, 0, half / 2, 40});
        number->setFrame({half * 3 / 4, 0, half / 4, 40});
    }
    // The line runs the whole row between players, and shorter between the names.
    const bool titles = !cellLeftTitle->isHidden();
    // Between names the line covers 5 to 35 of the 40 high row, which leaves an equal gap above
    // and below.
    cellLineV->setFrame({half, titles ? 5.0 : 0.0, 0.5, titles ? 30.0 : 40.0});
}
