#pragma once

#include "platform/ui/controls/Label.h"

#include <cstdint>
#include <memory>

// The label of list rows and headers: clear background, text colour bound to a key of the
// day/night colour table ("TEXT" by default, "WHITE_TEXT", or "IS_READ" for items already
// opened), so that theme changes recolour it.
class QVLabel : public ui::Label {
public:
    static std::shared_ptr<QVLabel> create(const gfx::Rect& frame = {}) { return make<QVLabel>(frame); }

    void awakeFromNib();
    void fitDisplayMode();

    // 0 binds the text colour to "TEXT", 1 to "WHITE_TEXT"; any other value is stored and
    // changes no colour.
    std::uint64_t dayTimeTextColor() const { return dayTimeTextColor_; }
    void setDayTimeTextColor(std::uint64_t value);
    // YES binds the text colour to "IS_READ"; NO restores the plain look (fitDisplayMode).
    void setIsRead(bool isRead);

protected:
    friend class ui::View;
    QVLabel() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::uint64_t dayTimeTextColor_ = 0;
};
