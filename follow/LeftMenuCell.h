#pragma once

#include "platform/ui/core/View.h"

#include <memory>
#include <string>

class BtnCustom;
namespace ui {
class Button;
}

// A menu row or league header: an icon with a name, an open/closed arrow at the right edge, a
// clear button over the whole row as the tap target and a thin line at the bottom.
class LeftMenuCell : public ui::View {
public:
    static std::shared_ptr<LeftMenuCell> create(const gfx::Rect& frame = {}) { return make<LeftMenuCell>(frame); }

    std::shared_ptr<BtnCustom> cellName;
    std::shared_ptr<ui::Button> cellArrow;
    // The tap target.
    std::shared_ptr<ui::Button> cellBgBtn;
    std::shared_ptr<ui::View> cellSeqline;
    // Declared, not created.
    std::shared_ptr<ui::Button> cellBtn;

    // Gives the arrow its pictures: "set_arrow" normally, "set_arrow1" when selected (the
    // argument is not used).
    void setArrowImageWithLevelCell(long level);
    // The icon from the picture store when it holds the name; otherwise the name is taken as a
    // picture URL, loaded with the placeholder "其他.png" and kept in the store under the name.
    void setIconImageShowInBtnWithImageName(const std::string& name);

    static constexpr double kArrowSide = 20;

protected:
    friend class ui::View;
    LeftMenuCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;
};
