#pragma once

#include "platform/ui/table/TableViewCell.h"

#include <memory>
#include <string>

class QVLabel;
namespace ui {
class ImageView;
}

// A finished match as a link row: both teams with icon and name, the kind of link and the score.
class QVOverCell : public ui::TableViewCell {
public:
    std::string className() const override { return "QVOverCell"; }

    std::shared_ptr<ui::ImageView> cellLeftIcon;
    std::shared_ptr<ui::ImageView> cellRightIcon;
    std::shared_ptr<QVLabel> cellLeftTitle;
    std::shared_ptr<QVLabel> cellRightTitle;
    std::shared_ptr<QVLabel> cellLinkType;
    std::shared_ptr<QVLabel> cellScoreInfo;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVOverCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
