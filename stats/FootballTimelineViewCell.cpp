/*
 * Two table cells that show one timeline event, on the left for the home team and on the right
 * otherwise. Each builds its views once in initWithStyle, takes an event in creatContentWithItem
 * and places the views in layoutSubviews. Both choose the side with isHostEvent and format the
 * minute with minuteText. In FootballTimelineViewCell the frames depend on the size alone, since
 * each side has its own views. FootballTimeLineCell shares one minute label and one icon between
 * the sides, so its layout reads which title is hidden and has to run again after each fill.
 */
#include "stats/FootballTimelineViewCell.h"

#include "core/AppConfig.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "stats/FootballTimeLineModule.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

gfx::Image imageOrNone(const std::optional<std::string>& name) {
    return name ? gfx::ImageLibrary::shared().imageNamed(*name) : gfx::Image();
}

// A time of "45" becomes "45′"; an absent time gives an empty text, so no lone minute sign is
// shown.
std::string minuteText(const FootballTimeLineItem& item) {
    return item.infoTime ? fnd::stringWithFormat("%@′", *item.infoTime) : "";
}

// The icon of an event, or of a start or end mark.
gfx::Image eventIcon(const FootballTimeLineItem& item) {
    // The mark codes are tested before the image name, so they win over an icon derived from the
    // kind. An absent code equals neither text and falls through to the last line.
    if (item.infoEvent_code == "begin") return gfx::ImageLibrary::shared().imageNamed("football_event_start");
    if (item.infoEvent_code == "end") return gfx::ImageLibrary::shared().imageNamed("football_event_end");
    return imageOrNone(item.infoEventImageString);
}

// An event without a team id counts as not home, which is what sends it to the right side.
bool isHostEvent(const FootballTimeLineItem& item, const std::string& hostID) {
    return item.infoS1_team_ID && *item.infoS1_team_ID == hostID;
}

}  // namespace

void FootballTimelineViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto label = [this](gfx::TextAlignment alignment, double size) {
        auto made = QVLabel::create();
        made->setTextAlignment(alignment);
        made->setFont(AppConfig::fontCustomWithSize(size));
        contentView()->addSubview(made);
        return made;
    };
    const auto image = [this] {
        auto made = ui::ImageView::create();
        made->setContentMode(ui::ContentMode::ScaleAspectFit);
        contentView()->addSubview(made);
        return made;
    };
    // The centre line is added first, so it lies beneath the labels and icons added after it.
    cellTimeLine = image();
    cellLeftTitle = label(gfx::TextAlignment::Right, 13);
    cellLeftTime = label(gfx::TextAlignment::Right, 12);
    cellLeftImage = image();
    cellRightImage = image();
    cellRightTime = label(gfx::TextAlignment::Left, 12);
    cellRightTitle = label(gfx::TextAlignment::Left, 13);
    cellLeftTime->setTextColor(gfx::Color::rgb255(103, 178, 250));
    cellRightTime->setTextColor(gfx::Color::rgb255(103, 178, 250));
}

void FootballTimelineViewCell::creatContentWithItem(const FootballTimeLineItem& item, const std::string& hostID,
                                                    const std::string& /*visitID*/) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::bindBackgroundColor(cellTimeLine, "BG");
    // A reused cell may last have shown an event on the other side, so both sides are hidden and
    // emptied before one of them is filled.
    for (const auto& label : {cellLeftTitle, cellRightTitle, cellLeftTime, cellRightTime}) {
        label->setHidden(true);
        label->setText("");
    }
    for (const auto& image : {cellLeftImage, cellRightImage}) {
        image->setHidden(true);
        image->setImage(gfx::Image());
    }
    const bool left = isHostEvent(item, hostID);
    const auto& title = left ? cellLeftTitle : cellRightTitle;
    const auto& time = left ? cellLeftTime : cellRightTime;
    const auto& icon = left ? cellLeftImage : cellRightImage;
    title->setHidden(false);
    time->setHidden(false);
    icon->setHidden(false);
    title->setText(item.infoInfo.value_or(""));
    time->setText(minuteText(item));
    icon->setImage(eventIcon(item));
}

void FootballTimelineViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    const double middle = size.width / 2;
    const double h = size.height;
    // The two halves mirror each other around the middle. At width 320 the middle is 160: the line
    // spans 159 to 161, the left icon 130 to 150, the left time 88 to 126 and the left title 8 to
    // 84; on the right the icon spans 170 to 190, the time 194 to 232 and the title 236 to 312.
    cellTimeLine->setFrame({middle - 1, 0, 2, h});
    cellLeftImage->setFrame({middle - 30, (h - 20) / 2, 20, 20});
    cellLeftTime->setFrame({middle - 72, 0, 38, h});
    // Below a width of 168 the middle is less than 84, and the bound keeps the title's width from
    // going negative.
    cellLeftTitle->setFrame({8, 0, std::max(0.0, middle - 84), h});
    cellRightImage->setFrame({middle + 10, (h - 20) / 2, 20, 20});
    cellRightTime->setFrame({middle + 34, 0, 38, h});
    cellRightTitle->setFrame({middle + 76, 0, std::max(0.0, middle - 84), h});
}

void FootballTimeLineCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, reuseIdentifier);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cellTime = ui::Label::create();
    cellTime->setTextAlignment(gfx::TextAlignment::Center);
    cellTime->setTextColor(gfx::Color::rgb255(103, 178, 250));
    cellTime->setFont(gfx::Font::systemFont(12));
    cellLeftTitle = ui::Label::create();
    cellLeftTitle->setFont(gfx::Font::systemFont(13));
    cellRightTitle = ui::Label::create();
    cellRightTitle->setTextAlignment(gfx::TextAlignment::Left);
    cellRightTitle->setFont(gfx::Font::systemFont(13));
    cellCenterImage = ui::ImageView::create();
    cellCenterImage->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The list's type is spelled out because the labels and the image view have different pointer
    // types, from which no common element type could be deduced.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{cellTime, cellLeftTitle, cellRightTitle,
                                                                            cellCenterImage}) {
        contentView()->addSubview(view);
    }
}

void FootballTimeLineCell::creatContentWithItem(const FootballTimeLineItem& item, const std::string& hostID,
                                                const std::string& /*visitID*/) {
    cellLeftTitle->setHidden(true);
    cellRightTitle->setHidden(true);
    cellTime->setHidden(true);
    // Decides which title is shown; the hidden state set from it is also what layoutSubviews uses
    // to tell the sides apart.
    const bool left = isHostEvent(item, hostID);
    cellTime->setHidden(false);
    cellTime->setText(minuteText(item));
    // The image follows the event's kind alone here; the codes "begin" and "end" are not
    // consulted.
    cellCenterImage->setImage(imageOrNone(item.infoEventImageString));
    const auto& title = left ? cellLeftTitle : cellRightTitle;
    title->setHidden(false);
    title->setText(item.infoInfo.value_or(""));
    // The minute moves to the other side of the icon when the side changes, and the left title's
    // width depends on its text, so the frames must be computed anew.
    setNeedsLayout();
}

void FootballTimeLineCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    const gfx::Rect icon{(size.width - 30) / 2, (size.height - 30) / 2, 30, 30};
    cellCenterImage->setFrame(icon);
    const double iconRight = icon.origin.x + icon.size.width;
    // At width 320 the icon spans 145 to 175. With the left title hidden, the minute spans 180 to
    // 210 and the right title starts at 215.
    if (cellLeftTitle->isHidden()) {
        cellTime->setFrame({iconRight + 5, 0, 30, 40});
        cellRightTitle->setFrame({iconRight + 35 + 5, 0, size.width - iconRight - 5, 40});
    } else {
        cellTime->setFrame({icon.origin.x - 35, 0, 30, 40});
        // The left title gets just the width its text needs, so that it ends 5 before the minute.
        // At width 320 the minute spans 110 to 140, and a text 60 wide spans 45 to 105.
        const double width = cellLeftTitle->sizeThatFits({size.width, 40}).width;
        cellLeftTitle->setFrame({icon.origin.x - 35 - 5 - width, 0, width, 40});
    }
    // The shown title and the time stand in the middle of the row.
    for (const auto& label : {cellTime, cellLeftTitle, cellRightTitle}) {
        // This has to follow the branches above, which set the heights it uses: a label 40 high in
        // a row 60 high moves to y 10.
        gfx::Rect frame = label->frame();
        frame.origin.y = (size.height - frame.size.height) / 2;
        label->setFrame(frame);
    }
}
