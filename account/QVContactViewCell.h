#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
class TextField;
}  // namespace ui

// A row of the contact form: a title on the left and a text field to its right.
class QVContactViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVContactViewCell";

    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::TextField>& textField();
    std::string getText();

    void layoutSubviews() override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVContactViewCell() = default;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TextField> textField_;
};
