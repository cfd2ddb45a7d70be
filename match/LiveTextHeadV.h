#pragma once

#include "platform/ui/core/View.h"

#include <memory>
#include <string>

class QVLabel;
namespace ui {
class Button;
class ImageView;
}  // namespace ui

// An unfinished basketball text-live head: for each side a round club icon with the side's name
// under it, a two-part support bar beside it and a "top" button under the bar; the score and a
// detail line in the middle. It shows sample texts until it is given real ones.
class LiveTextHeadV : public ui::View {
public:
    static std::shared_ptr<LiveTextHeadV> create(const gfx::Rect& frame = {}) { return make<LiveTextHeadV>(frame); }
    std::string className() const override { return "LiveTextHeadV"; }

    // The left "top" button's action: it only notes the tap in the log.
    void leftTopAction();

    std::shared_ptr<ui::ImageView> leftIcon;
    std::shared_ptr<ui::ImageView> rightIcon;
    std::shared_ptr<QVLabel> leftName;
    std::shared_ptr<QVLabel> rightName;
    std::shared_ptr<ui::View> leftBar;
    std::shared_ptr<ui::View> rightBar;
    std::shared_ptr<ui::Button> leftTopBtn;
    std::shared_ptr<ui::Button> rightTopBtn;
    std::shared_ptr<QVLabel> scoreLabel;
    std::shared_ptr<QVLabel> detailLabel;

protected:
    friend class ui::View;
    LiveTextHeadV() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    // One side: icon at `iconX`, its bar at `barX`.
    void buildSide(bool left, double iconX, double barX, double iconSize);
};
