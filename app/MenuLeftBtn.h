#pragma once

#include "platform/ui/controls/Button.h"

// A menu entry button: a square icon with a margin on the left, the title from 40 points on.
class MenuLeftBtn : public ui::Button {
public:
    static std::shared_ptr<MenuLeftBtn> create(const gfx::Rect& frame = {}) { return make<MenuLeftBtn>(frame); }
    gfx::Rect imageRectForContentRect(const gfx::Rect& contentRect) const override;
    gfx::Rect titleRectForContentRect(const gfx::Rect& contentRect) const override;

protected:
    friend class ui::View;
    MenuLeftBtn() = default;
};
