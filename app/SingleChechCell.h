#pragma once

#include "platform/ui/table/TableViewCell.h"

#include <memory>

class QVLabel;
namespace ui {
class Slider;
}

// A row of an unfolded settings section: a choice with a check mark, or the night slider.
class SingleChechCell : public ui::TableViewCell {
public:
    template <class T = SingleChechCell>
    static std::shared_ptr<T> create(const std::string& reuseIdentifier) {
        return ui::TableViewCell::create<T>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }

    std::shared_ptr<QVLabel> cellName;
    // 0 to 0.9; hidden until the night row shows it.
    std::shared_ptr<ui::Slider> cellSlider;

    static constexpr double kSliderMaximum = 0.9;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    SingleChechCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
