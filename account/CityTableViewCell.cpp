/*
 * Lays out a grid of city buttons inside one table row and turns a tap into a code for the owner.
 * initWithStyle() stores the names and then builds a button for each; the button's tag is its
 * position in cityArray_, which click() translates and passes to didSelectedBtn. The buttons are
 * built at creation only, so a cell belongs to the list it was made with.
 */
#include "account/CityTableViewCell.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Layer.h"

std::shared_ptr<CityTableViewCell> CityTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                    const std::string& reuseIdentifier,
                                                                    std::vector<std::string> cityArray) {
    auto cell = QVTableViewCell::create<CityTableViewCell>(style, reuseIdentifier);
    cell->cityArray_ = std::move(cityArray);
    // Needs the names in place and a cell already owned by a shared_ptr, because buildButtons()
    // calls sharedAs().
    cell->buildButtons();
    return cell;
}

gfx::Rect CityTableViewCell::buttonFrame(std::size_t index, double screenWidth) {
    const double third = screenWidth / 3;
    const double width = third - 30;
    const double height = 35;
    const double centreX = screenWidth / 6 + static_cast<double>(index % 3) * (third - 10);
    const double centreY = 30 + 45 * static_cast<double>(index / 3);
    return {centreX - width / 2, centreY - height / 2, width, height};
}

void CityTableViewCell::buildButtons() {
    setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    contentView()->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    const double screenWidth = ui::Screen::mainScreen().bounds().width();
    // The cell owns its buttons, so a strong capture in their handlers would form a cycle and keep
    // both alive.
    const std::weak_ptr<CityTableViewCell> weak = sharedAs<CityTableViewCell>();
    for (std::size_t i = 0; i < cityArray_.size(); ++i) {
        auto button = ui::Button::create(ui::ButtonType::Custom);
        button->setFrame(buttonFrame(i, screenWidth));
        button->setTag(static_cast<long>(i));
        button->setTitle(cityArray_[i], ui::ControlStates::Normal);
        button->setTitleColor(gfx::Color::rgb255(54, 54, 54), ui::ControlStates::Normal);
        button->setBackgroundColor(gfx::Color::white(1));
        button->layer()->setBorderWidth(0.5);
        button->layer()->setBorderColor(gfx::Color::rgb255(210, 210, 210));
        button->addTarget(
            weak,
            [weak](ui::Control& sender) {
                if (const auto self = weak.lock()) self->click(static_cast<const ui::Button&>(sender));
            },
            ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(button);
        buttons_.push_back(button);
    }
}

void CityTableViewCell::click(const ui::Button& button) {
    // A lone button has tag 0, just like the first of several, so it gets a code of its own that
    // tells the two rows apart.
    const long code = cityArray_.size() == 1 && button.tag() == 0 ? kSingleCityCode : button.tag();
    if (didSelectedBtn) didSelectedBtn(code);
}
