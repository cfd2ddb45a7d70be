#pragma once

#include "ui/QVTableViewCell.h"

#include <memory>

class BtnCustom;
namespace ui {
class Button;
}

// A row of the team chooser: the entry's name and, at the right edge, its tick.
class FocusTableViewCell : public QVTableViewCell {
public:
    template <class T = FocusTableViewCell>
    static std::shared_ptr<T> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::TableViewCell::create<T>(style, reuseIdentifier);
    }

    // The name; the whole cell, untouchable.
    std::shared_ptr<BtnCustom> cellName;
    // The tick: grey when not selected, red when selected; untouchable.
    std::shared_ptr<ui::Button> cellFocus;
    // Declared, not created.
    std::shared_ptr<ui::View> cellSeqline;

    void layoutSubviews() override;

    static constexpr double kFocusSide = 16;
    static constexpr double kFocusRightInset = 35;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    FocusTableViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
};

// The title colour the chooser's names follow: "#999999" under the night theme, a dark grey
// (58/255) otherwise.
namespace focus_cells {
gfx::Color focusNameColorForTheme(const std::string& theme);
}
