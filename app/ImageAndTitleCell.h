/*
 * Declares a list row whose icon and label are public, since the row has no method of its own to
 * fill them.
 */
#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>

class QVLabel;
namespace ui {
class ImageView;
}

// A discovery row: a 27-point icon and the entry's name.
class ImageAndTitleCell : public QVTableViewCell {
public:
    // T lets a subclass be made through the same factory; the style is fixed to Default.
    template <class T = ImageAndTitleCell>
    static std::shared_ptr<T> create(const std::string& reuseIdentifier) {
        return ui::TableViewCell::create<T>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }

    std::shared_ptr<ui::ImageView> cellImageV;
    std::shared_ptr<QVLabel> cellTitle;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    ImageAndTitleCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
