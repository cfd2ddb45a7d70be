#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class TextField;
}

// The settings row of a new poll: the most options a voter may choose ("1" at first) and the
// days the poll stays open ("2" at first), each in a small bordered field, read as integers.
class QVVoteInfoTableViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVVoteInfoTableViewCell";
    static constexpr double kHeight = 84;

    const std::shared_ptr<ui::TextField>& maxSelectionLabel() const { return maxSelectionLabel_; }
    const std::shared_ptr<ui::TextField>& daysLabel() const { return daysLabel_; }
    // The integer value of each field's text (its leading digits; 0 when it starts otherwise).
    long maxSelection() const;
    long days() const;

    void awakeFromNib();

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVVoteInfoTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    std::shared_ptr<ui::TextField> maxSelectionLabel_;
    std::shared_ptr<ui::TextField> daysLabel_;
};

// The integer value of a text as the platform reads it: optional spaces and sign, then digits.
long integerValueOfText(const std::string& text);
