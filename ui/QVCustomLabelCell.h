#pragma once

#include "platform/ui/collection/CollectionViewCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}  // namespace ui

// The cell of a label selector: its title, centred, filling the cell.
class QVCustomLabelCell : public ui::CollectionViewCell {
public:
    // Horizontal room around the title, split between both sides.
    static constexpr double kTitlePadding = 20;
    static constexpr double kFontSize = 14;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void setTitle(const std::string& title);
    void prepareForReuse() override;

    // The width a cell needs for `title`.
    static double widthForTitle(const std::string& title);

protected:
    friend class ui::View;
    QVCustomLabelCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
};
