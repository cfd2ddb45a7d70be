#pragma once

#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
}

// A row of city buttons, three to a line (the picker's current city and hot cities). A tap
// reports the button's position, or kSingleCityCode for the only button of a one-city row.
class CityTableViewCell : public QVTableViewCell {
public:
    static constexpr long kSingleCityCode = 1111;

    static std::shared_ptr<CityTableViewCell> initWithStyle(ui::TableViewCellStyle style,
                                                            const std::string& reuseIdentifier,
                                                            std::vector<std::string> cityArray);

    const std::vector<std::string>& cityArray() const { return cityArray_; }
    std::function<void(long code)> didSelectedBtn;
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    void click(const ui::Button& button);

    // The frame of the button at `index` on a screen `screenWidth` wide.
    static gfx::Rect buttonFrame(std::size_t index, double screenWidth);

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    CityTableViewCell() = default;
    using QVTableViewCell::initWithStyle;

private:
    void buildButtons();

    std::vector<std::string> cityArray_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};
