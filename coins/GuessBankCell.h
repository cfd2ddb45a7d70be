#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}  // namespace ui

// A leaderboard row: the place number (red for the first three, grey to the fifteenth, then
// blue text), the user's name and the value in red.
class GuessBankCell : public QVTableViewCell {
public:
    static std::string resuableIndentifier() { return "GuessBankCell_Identifier"; }
    std::string className() const override { return "GuessBankCell"; }

    // Fills the row; `index` is 0-based.
    void creatCellContentWithTitle(const std::string& title, long index, const std::string& subValue);

    std::shared_ptr<ui::Label> numberLabel;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::Label> valueLabel;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    GuessBankCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};
