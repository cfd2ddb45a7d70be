#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

class FootballTimeLineItem;
class QVLabel;

namespace ui {
class ImageView;
}

// One event of a football match's timeline, 40 high: home events (minute, text, icon) in the
// left half, visiting events and the start and end marks in the right half, a line down the
// middle.
class FootballTimelineViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "FootballTimelineViewCell";

    static std::shared_ptr<FootballTimelineViewCell> create(ui::TableViewCellStyle style,
                                                            const std::string& reuseIdentifier) {
        return QVTableViewCell::create<FootballTimelineViewCell>(style, reuseIdentifier);
    }
    std::string className() const override { return "FootballTimelineViewCell"; }

    // Shows `item` on the home side when its team is `hostID`, else on the other side.
    void creatContentWithItem(const FootballTimeLineItem& item, const std::string& hostID, const std::string& visitID);
    void layoutSubviews() override;

    std::shared_ptr<QVLabel> cellLeftTime;
    std::shared_ptr<QVLabel> cellRightTime;
    std::shared_ptr<QVLabel> cellLeftTitle;
    std::shared_ptr<QVLabel> cellRightTitle;
    std::shared_ptr<ui::ImageView> cellLeftImage;
    std::shared_ptr<ui::ImageView> cellRightImage;
    std::shared_ptr<ui::ImageView> cellTimeLine;
    // Declared for the event shown; nothing sets it.
    std::shared_ptr<FootballTimeLineItem> cellItem;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    FootballTimelineViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};

// A timeline row laid out in code around a centre icon: the minute beside the icon and the
// event's text on its team's side.
class FootballTimeLineCell : public ui::TableViewCell {
public:
    static std::shared_ptr<FootballTimeLineCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::TableViewCell::create<FootballTimeLineCell>(style, reuseIdentifier);
    }
    std::string className() const override { return "FootballTimeLineCell"; }

    void creatContentWithItem(const FootballTimeLineItem& item, const std::string& hostID, const std::string& visitID);
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> cellTime;
    std::shared_ptr<ui::Label> cellLeftTitle;
    std::shared_ptr<ui::Label> cellRightTitle;
    std::shared_ptr<ui::ImageView> cellCenterImage;
    std::shared_ptr<FootballTimeLineItem> cellItem;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    FootballTimeLineCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
