/*
 * Lets a button own an arbitrary object that its tap handler can read back later.
 */
#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>

// A button carrying any object for its action handler.
class ButtonAppend : public ui::Button {
public:
    static std::shared_ptr<ButtonAppend> create(const gfx::Rect& frame = {}) { return make<ButtonAppend>(frame); }

    const std::shared_ptr<void>& appendObj() const { return appendObj_; }
    // The pointer carries no type, so the reader must cast to exactly what was stored.
    void setAppendObj(std::shared_ptr<void> object) { appendObj_ = std::move(object); }

protected:
    friend class ui::View;
    ButtonAppend() = default;

private:
    std::shared_ptr<void> appendObj_;
};
