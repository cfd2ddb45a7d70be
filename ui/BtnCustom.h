#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>

// A button whose image and title rectangles are set from outside; a rectangle without width
// or height leaves that part to the platform's layout.
class BtnCustom : public ui::Button {
public:
    static std::shared_ptr<BtnCustom> create(const gfx::Rect& frame = {}) { return make<BtnCustom>(frame); }

    gfx::Rect imageRectForContentRect(const gfx::Rect& contentRect) const override;
    gfx::Rect titleRectForContentRect(const gfx::Rect& contentRect) const override;

    const gfx::Rect& rectImge() const { return rectImge_; }
    void setRectImge(const gfx::Rect& rect) { rectImge_ = rect; }
    const gfx::Rect& rectTitle() const { return rectTitle_; }
    void setRectTitle(const gfx::Rect& rect) { rectTitle_ = rect; }

protected:
    friend class ui::View;
    BtnCustom() = default;

private:
    gfx::Rect rectImge_;
    gfx::Rect rectTitle_;
};
