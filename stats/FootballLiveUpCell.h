#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

class FootballLiveUpItem;
class QVLabel;

// A row of the line-up list, 40 high: either the two team names, or one player of each team
// (position, name, shirt number) side by side with a line between them.
class FootballLiveUpCell : public QVTableViewCell {
public:
    static std::shared_ptr<FootballLiveUpCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return QVTableViewCell::create<FootballLiveUpCell>(style, reuseIdentifier);
    }
    std::string className() const override { return "FootballLiveUpCell"; }

    void creatCellContentWithLeftTitle(const std::string& leftTitle, const std::string& rightTitle);
    // Either player may be missing: that half stays blank.
    void creatCellContentWithLeftItem(const FootballLiveUpItem* leftItem, const FootballLiveUpItem* rightItem);
    void layoutSubviews() override;

    std::shared_ptr<ui::View> cellLeftV;
    std::shared_ptr<ui::View> cellRightV;
    std::shared_ptr<QVLabel> cellLeftTitle;
    std::shared_ptr<QVLabel> cellRightTitle;
    std::shared_ptr<QVLabel> cellLeftPos;
    std::shared_ptr<QVLabel> cellRightPos;
    std::shared_ptr<QVLabel> cellLeftName;
    std::shared_ptr<QVLabel> cellRightName;
    std::shared_ptr<QVLabel> cellLeftNumber;
    std::shared_ptr<QVLabel> cellRightNumber;
    std::shared_ptr<ui::View> cellLineV;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    FootballLiveUpCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    void showTitles(bool titles);
};
