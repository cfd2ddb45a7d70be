#pragma once

#include "platform/ui/table/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}  // namespace ui
class QVLabel;

// A row of the popover list without icons: a centred title and a check mark at the right edge
// that the popover shows only on the current choice.
class PopoverCell : public ui::TableViewCell {
public:
    static constexpr double kCheckMarkSide = 25;
    static constexpr double kCheckMarkRightInset = 30;

    static std::shared_ptr<PopoverCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::TableViewCell::create<PopoverCell>(style, reuseIdentifier);
    }

    void awakeFromNib() {}
    using ui::TableViewCell::setSelected;
    void setSelected(bool selected, bool animated) override { ui::TableViewCell::setSelected(selected, animated); }

    std::shared_ptr<QVLabel> cellTitle;
    std::shared_ptr<ui::ImageView> cellCheckMark;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    PopoverCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
