#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

class UserCenterGuess;
namespace ui {
class Label;
}  // namespace ui

// One bet of the user's in a framed box: the question, "已压:…" with the option, odds and
// stake, and once settled the answer and the outcome on its colour.
class GuessUserCell : public QVTableViewCell {
public:
    static constexpr double kDefaultWidth = 320;

    std::string className() const override { return "GuessUserCell"; }

    // Fills the cell and returns the height it needs.
    double creatCellContentWithItem(const UserCenterGuess& item);
    // The height a cell of the width needs for the bet.
    static double getCellContentHeightWithItem(const UserCenterGuess& item, double width = kDefaultWidth);
    // The outcome line of a settled bet.
    static std::string resultText(const UserCenterGuess& item);

    std::shared_ptr<ui::View> boxView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> stakeLabel;
    std::shared_ptr<ui::Label> answerLabel;
    std::shared_ptr<ui::Label> resultLabel;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    GuessUserCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
